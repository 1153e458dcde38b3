#include "ObjectKit.h"
#include "objects/Crack.h"

#include <gtest/gtest.h>

namespace {

constexpr int LevelWidth = 320;     // px
constexpr int LevelHeight = 240;    // px
constexpr int Frames = 100000;      // nearly an hour of play at 30 frames a second
constexpr Uint32 CrackColour = 0x30c0a0;
constexpr int ScreenLimit = 32767;  // the largest 16-bit screen coordinate

// A crack breaks under the hero, who steps off onto firm ground and waits there while the game
// runs for an hour. The ice drops out of the level and must come to rest far below it: a fall
// without end would run its position past the int range (undefined behaviour, and in practice a
// jump back above the level) and, long before that, wrap its 16-bit screen position onto the
// screen.
TEST(LongFall, ABrokenCrackRestsFarBelowTheLevelForAnHourOfFrames) {
    test::LevelBuilder builder(LevelWidth, LevelHeight);
    auto* crack = builder.add(
        new Crack(64, 208, test::makeImage(16, 16, 0xa0e0ffff),
                  test::makeImage(16 * 9, 16, (CrackColour << 8) | 0xff)),
        true);
    builder.floor(14, 10, 19);
    Orbo* hero = kit::addHero(builder, 64, 192);
    builder.finish();

    for (int frame = 0; frame < Crack::BrokenFrame; ++frame) crack->update();
    ASSERT_EQ(crack->frame, Crack::BrokenFrame) << "the ice never broke";
    // Off the breaking ice onto the floor, where the hero stands still from now on.
    hero->x = 200;
    hero->y = 224 - 16;

    int previousY = crack->y;
    for (int frame = 0; frame < Frames; ++frame) {
        camera.update();
        level.update();
        ASSERT_GE(crack->y, previousY) << "the falling ice went up at frame " << frame;
        ASSERT_LE(crack->y - LevelHeight, ScreenLimit - Camera::ScreenHeight)
            << "frame " << frame;
        previousY = crack->y;
        if (frame % 1000 == 0) level.draw();
    }

    EXPECT_TRUE(crack->belowMap());
    EXPECT_GT(crack->y, LevelHeight + 10000);  // it did fall, far out of sight
    EXPECT_FALSE(crack->isFree(crack->x + 8, crack->y + 8));  // still a solid, down there
    // The hero never noticed.
    EXPECT_EQ(level.getPlayer(), hero);
    EXPECT_EQ(hero->x, 200);
    EXPECT_EQ(hero->y, 208);

    // Nothing of the ice shows anywhere on the screen.
    test::clearScreen();
    level.draw();
    for (int y = 0; y < Camera::ScreenHeight; ++y)
        for (int x = 0; x < Camera::ScreenWidth; ++x)
            ASSERT_NE(test::pixelAt(x, y), CrackColour) << "at (" << x << ", " << y << ")";
}

}  // namespace
