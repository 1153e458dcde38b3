/*
 * Checks a Whirlwind's single update: how it throws an overlapping hero, and which way it drifts,
 * given walls at its two probe cells and one random draw chosen through kit::seedFor.
 */
#include "ObjectKit.h"
#include "objects/Whirlwind.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

Image strip() { return test::makeImage(64, 32, 0xe0d0a0ff); }

TEST(Whirlwind, LaunchesTheHeroDeadOrAlive) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead hero" : "live hero");
        test::LevelBuilder builder(320, 240);
        kit::loadMarkedSounds();
        auto* whirlwind = builder.add(new Whirlwind(100, 100, strip()));
        Orbo* hero = kit::addHero(builder, 110, 110);
        builder.finish();
        // A dead hero is launched the same way, and the Whirlwind sound still plays once.
        if (dead) hero->kill(true, false);

        whirlwind->update();
        EXPECT_EQ(hero->x, 116);
        EXPECT_EQ(hero->vy, -20.0f);
        EXPECT_EQ(kit::playing(Sound::Whirlwind), 1);
        // The 64-px strip is cut into two 32-px frames.
        EXPECT_EQ(whirlwind->getFrameWidth(), 32);
        EXPECT_EQ(whirlwind->depth, -2);
    }
}

TEST(Whirlwind, DriftsAwayFromWallsAndRightBetweenTwo) {
    struct Case {
        bool wallLeft, wallRight;
        bool reversalDrawn;
        int step;  // px per frame
    };
    // With no walls a drawn reversal sends it left. A left wall alone gives +1 even with a
    // reversal drawn, a right wall alone gives -1 without one, and both walls give +1 either way.
    const Case cases[] = {
        {false, false, false, 1}, {false, false, true, -1}, {true, true, false, 1},
        {true, true, true, 1},    {false, true, false, -1}, {true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "walls " << c.wallLeft << c.wallRight << ", reversal "
                                        << c.reversalDrawn);
        test::LevelBuilder builder(320, 240);
        // The probes of a whirlwind at (64, 64) are (104, 80) and (56, 80) and stay in these
        // cells while it moves a few pixels.
        if (c.wallLeft) builder.block(3, 5);
        if (c.wallRight) builder.block(6, 5);
        auto* whirlwind = builder.add(new Whirlwind(64, 64, strip()));
        builder.finish();
        std::srand(kit::seedFor({c.reversalDrawn ? kit::drawIs(0, 20, 1) : kit::drawIsNot(0, 20, 1)}));

        whirlwind->update();
        EXPECT_EQ(whirlwind->x, 64 + c.step);
        EXPECT_EQ(whirlwind->y, 64);
    }
}

TEST(Whirlwind, BetweenTwoWallsKeepsMovingRightWhateverIsDrawn) {
    test::LevelBuilder builder(320, 240);
    builder.block(3, 5);
    builder.block(6, 5);
    auto* whirlwind = builder.add(new Whirlwind(64, 64, strip()));
    builder.finish();
    std::srand(3);
    // Seven 1-px steps end with the probes at 111 and 63, still in columns 6 and 3, so both walls
    // are found on every frame.
    for (int x = 65; x <= 71; ++x) {
        whirlwind->update();
        ASSERT_EQ(whirlwind->x, x);
    }
}

}  // namespace
