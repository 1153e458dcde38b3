/*
 * Checks DialogBox: the lines it holds, which of them show puts on screen, and how a shown line
 * can freeze the level's hero. show acts on a line only once, until clearShown re-arms every line,
 * and ignores indices outside the lines. The drawing test reads pixels back to find the box
 * picture on the screen.
 */
#include "Support.h"
#include "gui/DialogBox.h"
#include "objects/Orbo.h"

#include <gtest/gtest.h>

#include <string>

namespace {
DialogBox boxWithLines(int count) {
    DialogBox box;
    for (int i = 0; i < count; ++i) box.addLine("Line " + std::to_string(i));
    return box;
}

// Puts a 16 px hero in a finished level and makes it the player, so show has a hero to freeze.
Orbo* placeHero(test::LevelBuilder& builder) {
    Orbo* hero = builder.add(new Orbo(100, 100, test::makeImage(16, 16), Image()));
    builder.finish();
    level.setPlayer(hero);
    return hero;
}
}  // namespace

TEST(DialogBox, StartsWithNothingShown) {
    DialogBox box;
    EXPECT_EQ(box.getCurrent(), -1);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.getLineCount(), 0);
}

TEST(DialogBox, LinesSitInsideTheBoxInBlack) {
    DialogBox box = boxWithLines(2);
    ASSERT_EQ(box.getLineCount(), 2);
    EXPECT_EQ(box.getLine(1).getText(), "Line 1");
    // The line sits 10 px right of and 16 px below the top left corner where the drawing test
    // finds the box, at (16, 16).
    EXPECT_EQ(box.getLine(1).x, 26);
    EXPECT_EQ(box.getLine(1).y, 32);
    EXPECT_EQ(box.getLine(1).getColor().r, 0);
    EXPECT_FALSE(box.wasShown(0));
}

TEST(DialogBox, ALineShowsOnceUntilTheFlagsAreCleared) {
    DialogBox box = boxWithLines(3);
    box.show(1, true, true);
    EXPECT_EQ(box.getCurrent(), 1);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.wasShown(1));

    box.show(2, true, true);
    box.setVisible(false);
    box.show(1, true, true);  // already shown: nothing changes
    EXPECT_EQ(box.getCurrent(), 2);
    EXPECT_FALSE(box.isVisible());

    box.clearShown();
    // Clearing only re-arms the lines: the line on screen and its visibility stay.
    EXPECT_EQ(box.getCurrent(), 2);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.wasShown(1));
    EXPECT_FALSE(box.wasShown(2));
    box.show(1, true, true);
    EXPECT_EQ(box.getCurrent(), 1);
    EXPECT_TRUE(box.isVisible());
}

TEST(DialogBox, IndicesOutsideTheScriptAreIgnored) {
    DialogBox box = boxWithLines(3);
    for (int index : {-1, 3, 100}) {
        box.show(index, true, false);
        EXPECT_EQ(box.getCurrent(), -1) << index;
        EXPECT_FALSE(box.isVisible()) << index;
    }
}

// The third argument decides: show(1, true, false) freezes the hero, show(0, true, true) leaves it
// controllable, and a line already shown changes nothing whatever its arguments.
TEST(DialogBox, OnlyALineThatTakesControlFreezesTheHero) {
    test::LevelBuilder builder(640, 480);
    Orbo* hero = placeHero(builder);
    DialogBox box = boxWithLines(3);
    box.show(0, true, true);
    EXPECT_TRUE(hero->controllable);
    box.show(0, true, false);  // already shown: does not freeze either
    EXPECT_TRUE(hero->controllable);
    box.show(1, true, false);
    EXPECT_FALSE(hero->controllable);
}

TEST(DialogBox, WithoutAHeroShowStillChangesTheBox) {
    test::LevelBuilder builder(640, 480);  // a level with no hero
    ASSERT_EQ(level.getPlayer(), nullptr);
    DialogBox box = boxWithLines(2);
    // show must not need a player: the level here has none, yet the line still becomes current and
    // visible.
    box.show(1, true, false);
    EXPECT_EQ(box.getCurrent(), 1);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.wasShown(1));
}

TEST(DialogBox, BoxIsCentredAtTheTopAndDrawnOnlyWhileVisible) {
    DialogBox box = boxWithLines(1);
    box.setImage(test::makeImage(288, 44, 0xff0000ff));
    test::clearScreen();
    box.draw();  // nothing shown yet
    EXPECT_EQ(test::pixelAt(16, 16), 0u);

    box.show(0, true, true);
    test::clearScreen();
    box.draw();
    // A 288 x 44 picture at (16, 16) spans x 16 to 303 and y 16 to 59, leaving 16 px on either
    // side of the game's 320-wide screen.
    EXPECT_EQ(test::pixelAt(16, 16), 0xff0000u);
    EXPECT_EQ(test::pixelAt(303, 59), 0xff0000u);
    EXPECT_EQ(test::pixelAt(15, 16), 0u);
    EXPECT_EQ(test::pixelAt(16, 15), 0u);
    EXPECT_EQ(test::pixelAt(304, 16), 0u);
    EXPECT_EQ(test::pixelAt(16, 60), 0u);

    box.setVisible(false);
    test::clearScreen();
    box.draw();
    EXPECT_EQ(test::pixelAt(16, 16), 0u);
}
