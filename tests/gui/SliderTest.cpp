/*
 * Checks Slider's arithmetic and drawing. Increase and decrease move the value by a share of the
 * maximum and clamp it to 0 and the maximum. Draw places the track at the slider's position, with
 * the knob offset by the value and centred vertically on the track.
 */
#include "Support.h"
#include "gui/Slider.h"

#include <gtest/gtest.h>

namespace {
// pixelAt reports RGB without alpha, so Red reads back as 0xff0000.
constexpr Uint32 Red = 0xff0000ff;    // RGBA of the test pictures
constexpr Uint32 Green = 0x00ff00ff;
}  // namespace

TEST(Slider, StepsByPercentOfTheMaximumAndStopsAtTheEnds) {
    struct Case {
        int value, max;
        bool up;
        int percent, expected;
    };
    // The step is max / 100 * percent in integer arithmetic: 128 gives 5 per 5 percent, so 6 - 5 =
    // 1 and 3 - 5 clamps to 0, while 200 at 10 percent gives 20, so 50 becomes 30. Percents of 0,
    // 101 or -5 leave 100 as it is.
    const Case cases[] = {
        {100, 128, true, 5, 105},  {120, 128, true, 5, 125},  {125, 128, true, 5, 128},
        {128, 128, true, 5, 128},  {3, 128, false, 5, 0},     {5, 128, false, 5, 0},
        {6, 128, false, 5, 1},     {100, 128, true, 0, 100},  {100, 128, true, 101, 100},
        {100, 128, false, -5, 100}, {0, 1000, true, 100, 1000}, {50, 200, false, 10, 30},
    };
    for (const Case& c : cases) {
        Slider slider(0, 0, c.value, c.max);
        if (c.up) {
            slider.increase(c.percent);
        } else {
            slider.decrease(c.percent);
        }
        EXPECT_EQ(slider.getValue(), c.expected)
            << c.value << (c.up ? " +" : " -") << c.percent << "% of " << c.max;
    }
}

TEST(Slider, FiveIncreasesFromAHundredThenClampsAt128) {
    Slider slider(100, 100, 100, 128);
    const int expected[] = {105, 110, 115, 120, 125, 128, 128};
    for (int value : expected) {
        slider.increase(5);
        EXPECT_EQ(slider.getValue(), value);
    }
}

TEST(Slider, WithoutArgumentsItNeverMoves) {
    Slider slider;  // maximum 10: a step of 10 / 100 is nothing
    EXPECT_EQ(slider.getValue(), 1);
    for (int percent : {5, 50, 100}) {
        slider.increase(percent);
        slider.decrease(percent);
        EXPECT_EQ(slider.getValue(), 1) << percent;
    }
}

TEST(Slider, KnobSitsAtTheValueCentredOnTheTrack) {
    Slider slider(100, 100, 20, 128);
    // A value of 20 puts the 12 px knob at x 120 to 131, across the 140 px track at x 100 to 239.
    slider.setImages(test::makeImage(140, 4, Red), test::makeImage(12, 12, Green));
    test::clearScreen();
    slider.draw();
    EXPECT_EQ(test::pixelAt(100, 100), 0xff0000u);  // track left of the knob
    EXPECT_EQ(test::pixelAt(239, 103), 0xff0000u);
    EXPECT_EQ(test::pixelAt(240, 103), 0x000000u);
    // The 12 px knob on the 4 px track: (12 - 4) / 2 = 4 px above the track's top edge.
    EXPECT_EQ(test::pixelAt(120, 96), 0x00ff00u);
    EXPECT_EQ(test::pixelAt(131, 107), 0x00ff00u);
    EXPECT_EQ(test::pixelAt(120, 95), 0x000000u);
    EXPECT_EQ(test::pixelAt(119, 96), 0x000000u);
    EXPECT_EQ(test::pixelAt(132, 101), 0xff0000u);
}

TEST(Slider, MissingPicturesAreSkipped) {
    Slider knobOnly(100, 100, 0, 128);
    knobOnly.setImages(Image(), test::makeImage(12, 12, Green));
    test::clearScreen();
    knobOnly.draw();
    // Without a track the knob is placed as if the track were 0 px high.
    EXPECT_EQ(test::pixelAt(100, 94), 0x00ff00u);
    EXPECT_EQ(test::pixelAt(100, 93), 0x000000u);

    Slider trackOnly(100, 100, 0, 128);
    trackOnly.setImages(test::makeImage(140, 4, Red), Image());
    test::clearScreen();
    trackOnly.draw();
    // The track alone is still drawn at the slider's own position.
    EXPECT_EQ(test::pixelAt(100, 100), 0xff0000u);
    EXPECT_EQ(test::pixelAt(100, 99), 0x000000u);
}
