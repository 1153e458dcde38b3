/*
 * Checks where ButtonMenu puts its pointer and captions, and how held arrows move the selection.
 * Each test builds four buttons at ButtonXs and ButtonYs, indices 0 and 1 on the top row and 2 and
 * 3 below.
 */
#include "Support.h"
#include "gui/ButtonMenu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {
constexpr int ButtonWidth = 112;  // px, as the game's button picture
constexpr int ButtonHeight = 28;  // px
const int ButtonXs[] = {32, 160, 32, 160};
const int ButtonYs[] = {90, 90, 164, 164};

// Lets the unique_ptr close the font with TTF_CloseFont when the fixture is destroyed.
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

class ButtonMenuTest : public ::testing::Test {
protected:
    // Captions start at (0, 0) until draw moves them; select(0) places the pointer once all four
    // buttons exist.
    void build(const Image& button, const Image& pointer, const char* const words[4]) {
        for (int i = 0; i < 4; ++i)
            menu.addButton(GameObject(ButtonXs[i], ButtonYs[i], button),
                           Text(0, 0, words[i], font.get(), black));
        menu.setPointer(GameObject(0, 0, pointer));
        menu.select(0);
    }

    std::unique_ptr<TTF_Font, FontCloser> font{TTF_OpenFont(test::fontFile(true).c_str(), 20)};
    ButtonMenu menu;
};

const char* const TitleWords[] = {"New", "Load", "Options", "Quit"};
}  // namespace

TEST_F(ButtonMenuTest, PointerIsCentredSixteenPixelsBelowTheSelectedButton) {
    const Image button = test::makeImage(ButtonWidth, ButtonHeight);
    struct Case {
        int pointerWidth, index, x, y;
    };
    // The pointer's x is the button's x plus half the button width less half the pointer width,
    // and its y the button's bottom plus 16: a 16-wide pointer on button 0 gives 32 + 56 - 8 = 80
    // and 90 + 28 + 16 = 134.
    const Case cases[] = {
        {ButtonWidth, 1, 160, 90 + ButtonHeight + 16},  // as wide as the button
        {16, 0, 32 + 56 - 8, 134},
        {16, 3, 160 + 56 - 8, 208},
        {15, 2, 32 + 56 - 7, 208},  // halves truncate
    };
    for (const Case& c : cases) {
        ButtonMenu fresh;
        // Resets the fixture's menu so build starts from no buttons instead of adding four more to
        // the last case's.
        menu = fresh;
        build(button, test::makeImage(c.pointerWidth, 12), TitleWords);
        menu.select(c.index);
        EXPECT_EQ(menu.getSelected(), c.index);
        EXPECT_EQ(menu.getPointer().x, c.x) << c.pointerWidth << " " << c.index;
        EXPECT_EQ(menu.getPointer().y, c.y) << c.pointerWidth << " " << c.index;
    }
}

TEST_F(ButtonMenuTest, SelectIgnoresIndicesWithoutAButton) {
    ButtonMenu empty;
    // With no buttons, index 0 is out of range too, so the pointer keeps its default place.
    empty.select(0);
    EXPECT_EQ(empty.getSelected(), 0);
    EXPECT_EQ(empty.getPointer().x, 0);

    build(test::makeImage(ButtonWidth, ButtonHeight), test::makeImage(16, 12), TitleWords);
    menu.select(2);
    for (int bad : {-1, 4}) {
        menu.select(bad);
        EXPECT_EQ(menu.getSelected(), 2);
        EXPECT_EQ(menu.getPointer().y, 208);
    }
}

TEST_F(ButtonMenuTest, CaptionsAreCentredOnTheirButtonsWhenDrawn) {
    ASSERT_TRUE(font);
    const char* const words[] = {"New", "A caption far wider than the button", "Options", "Quit"};
    build(test::makeImage(ButtonWidth, ButtonHeight), test::makeImage(16, 12), words);
    EXPECT_EQ(menu.getLabel(0).x, 0);  // placed only by the first draw
    test::clearScreen();
    menu.draw();
    for (int i = 0; i < 4; ++i) {
        const Text& label = menu.getLabel(i);
        EXPECT_EQ(label.x, ButtonWidth / 2 - label.getWidth() / 2 + ButtonXs[i]) << i;
        EXPECT_EQ(label.y, ButtonYs[i] + 3) << i;
    }
    EXPECT_GT(menu.getLabel(1).getWidth(), ButtonWidth);
    // A caption wider than its button keeps its centre, so its left edge moves left of the
    // button's.
    EXPECT_LT(menu.getLabel(1).x, ButtonXs[1]);
}

TEST_F(ButtonMenuTest, MissingButtonPictureCountsAsZeroSize) {
    build(Image(), test::makeImage(16, 12), TitleWords);
    menu.select(1);
    // The empty picture drops the half width and the height from the pointer formula: 160 - 8 and
    // 90 + 16.
    EXPECT_EQ(menu.getPointer().x, 160 - 8);
    EXPECT_EQ(menu.getPointer().y, 90 + 16);
    menu.draw();
    EXPECT_EQ(menu.getLabel(1).x, 160 - menu.getLabel(1).getWidth() / 2);
}

TEST_F(ButtonMenuTest, HeldArrowsAreAppliedLeftRightUpDownInOneFrame) {
    build(test::makeImage(ButtonWidth, ButtonHeight), test::makeImage(16, 12), TitleWords);
    struct Case {
        int from;
        std::initializer_list<int> held;
        int to;
    };
    // Arrows are taken Left, Right, Up, Down whatever order they were pressed in; Down from the
    // bottom row and a non-arrow key leave the selection as it is.
    const Case cases[] = {
        {0, {SDLK_RIGHT, SDLK_DOWN}, 3},
        {1, {SDLK_LEFT, SDLK_RIGHT}, 1},  // Left to 0, then Right back to 1
        {3, {SDLK_UP, SDLK_LEFT}, 0},     // Left before Up: 3 to 2, then 2 to 0
        {2, {SDLK_DOWN}, 2},
        {0, {SDLK_RETURN}, 0},
    };
    for (const Case& c : cases) {
        menu.select(c.from);
        test::frameKeys(c.held);
        menu.moveWithArrows();
        EXPECT_EQ(menu.getSelected(), c.to) << "from " << c.from;
    }
    // Lets go of the keys so no arrow stays held for the tests that follow.
    test::frameKeys({});
}
