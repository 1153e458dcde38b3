/*
 * Exercises Image and Background against real SDL surfaces. Pictures come from the test helpers or
 * from files, are drawn to the cleared display and are read back pixel by pixel, and load failures
 * are checked on captured standard output. Image copies share one surface, and Background turns a
 * level size into tile counts before drawing.
 */
#include "Support.h"
#include "gui/Background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(Image, MissingFilePrintsOneLineAndStaysEmpty) {
    CaptureStdout();
    Image image("res/sprites/gui/no_such_picture.png");
    const std::string out = GetCapturedStdout();
    const std::string prefix = "Failed to load res/sprites/gui/no_such_picture.png because ";
    ASSERT_EQ(out.compare(0, prefix.size(), prefix), 0) << out;
    // The extra one is the newline, so at least one character of reason must sit between the
    // prefix and it.
    EXPECT_GT(out.size(), prefix.size() + 1);  // SDL's reason follows
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
}

// Braces rather than parentheses, since Image image(std::string()) would declare a function
// instead of an object.
TEST(Image, EmptyPathPrintsNothing) {
    CaptureStdout();
    Image image{std::string()};
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(image.isEmpty());
}

TEST(Image, CopiesShareOneSurfaceThatLivesWithTheLastCopy) {
    Image original = test::makeImage(20, 10);
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(original.getWidth(), 20);
    EXPECT_EQ(original.getHeight(), 10);
    Image copy = original;
    EXPECT_EQ(copy.getSurface(), original.getSurface());
    original.free();
    EXPECT_TRUE(original.isEmpty());
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(copy.getSurface()->w, 20);  // still valid: the other copy keeps it alive
}

TEST(Background, TileCountsRoundUp) {
    Background background(test::pictureFile(100, 50));
    struct Case {
        int levelWidth, levelHeight, tilesX, tilesY;
    };
    // The counts are ceilings of level size over picture size: 320 / 100 = 3.2 gives 4 and 240 /
    // 50 = 4.8 gives 5, while 300 / 100 gives exactly 3 and 301 tips it to 4.
    const Case cases[] = {{320, 240, 4, 5}, {300, 50, 3, 1}, {301, 51, 4, 2}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        background.setTileCounts(c.levelWidth, c.levelHeight);
        EXPECT_EQ(background.getTilesX(), c.tilesX) << c.levelWidth;
        EXPECT_EQ(background.getTilesY(), c.tilesY) << c.levelHeight;
    }
}

TEST(Background, DrawsCopiesSideBySideAndNothingWhenMissing) {
    Background background(test::pictureFile(100, 20, 0xff0000ff));
    background.setTileCounts(320, 240);
    test::clearScreen();
    background.draw();
    for (int x : {0, 99, 100, 250, 319}) EXPECT_EQ(test::pixelAt(x, 5), 0xff0000u) << x;
    // Row 30 lies below the 20 px picture and is expected to stay cleared.
    EXPECT_EQ(test::pixelAt(10, 30), 0u);

    CaptureStdout();
    Background missing("res/backgrounds/not_there.png");
    // The load-failure message is discarded so it stays out of the test log.
    GetCapturedStdout();
    missing.setTileCounts(320, 240);
    EXPECT_EQ(missing.getTilesX(), 0);
    EXPECT_EQ(missing.getTilesY(), 0);

    Background unset;
    unset.setTileCounts(320, 240);
    test::clearScreen();
    unset.draw();
    EXPECT_EQ(test::pixelAt(0, 0), 0u);
}
