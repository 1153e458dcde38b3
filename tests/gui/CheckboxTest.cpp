/*
 * Checks that Checkbox draws its box picture at its own position and covers it with the tick
 * picture only when checked and the tick is present, reading pixels back from the screen.
 */
#include "Support.h"
#include "gui/Checkbox.h"

#include <gtest/gtest.h>

namespace {
constexpr Uint32 BoxRgba = 0xff0000ff;
constexpr Uint32 TickRgba = 0x00ff00ff;
}  // namespace

TEST(Checkbox, DrawsTheTickOnlyWhenCheckedAndPresent) {
    const Image box = test::makeImage(16, 16, BoxRgba);
    const Image tick = test::makeImage(16, 16, TickRgba);
    struct Case {
        bool checked;
        bool withTick;
        Uint32 seen;
    };
    // Expected colours are the pictures' colours without their last byte, as pixelAt reports them.
    const Case cases[] = {
        {true, true, 0x00ff00},   // the tick covers the box
        {true, false, 0xff0000},  // a tick that failed to load leaves just the box
        {false, true, 0xff0000},  // unchecked never shows the tick
        {false, false, 0xff0000},
    };
    for (const Case& c : cases) {
        Checkbox checkbox(100, 140, c.checked);
        checkbox.setImages(box, c.withTick ? tick : Image());
        test::clearScreen();
        checkbox.draw();
        EXPECT_EQ(test::pixelAt(100, 140), c.seen) << c.checked << c.withTick;
        EXPECT_EQ(test::pixelAt(115, 155), c.seen) << c.checked << c.withTick;
        // The 16 px box covers x 100 to 115 and y 140 to 155; the pixel just right of it and the
        // one just above must stay 0.
        EXPECT_EQ(test::pixelAt(116, 140), 0u);
        EXPECT_EQ(test::pixelAt(100, 139), 0u);
    }
}

TEST(Checkbox, TickWithoutABoxStillShows) {
    Checkbox checkbox(10, 20, true);
    checkbox.setImages(Image(), test::makeImage(16, 16, TickRgba));
    test::clearScreen();
    checkbox.draw();
    EXPECT_EQ(test::pixelAt(10, 20), 0x00ff00u);
}

TEST(Checkbox, DefaultIsUncheckedAtTheOrigin) {
    Checkbox checkbox;
    EXPECT_FALSE(checkbox.checked);
    EXPECT_EQ(checkbox.x, 0);
    EXPECT_EQ(checkbox.y, 0);
}
