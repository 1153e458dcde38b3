#include "ObjectKit.h"
#include "objects/WalkerEnemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Strips {
    Image left = test::makeImage(32, 16, 0xff0000ff);
    Image right = test::makeImage(32, 16, 0x00ff00ff);
};

TEST(WalkerEnemy, TurnsAtAWallAlreadyAheadButStillStepsRightThatFrame) {
    test::LevelBuilder builder(320, 240);
    builder.block(1, 1);  // holds the right-hand probe (24, 24) from the start
    Strips strips;
    auto* walker = builder.add(new WalkerEnemy(0, 16, strips.left, strips.right, 3));
    builder.finish();

    walker->update();
    EXPECT_EQ(walker->x, 3);
    EXPECT_EQ(walker->getImage().getSurface(), strips.left.getSurface());
    walker->update();
    EXPECT_EQ(walker->x, 0);
}

TEST(WalkerEnemy, WalksOverAGapAndTurnsOnlyAtWalls) {
    test::LevelBuilder builder(320, 160);
    builder.floor(5, 0, 4);
    builder.floor(5, 7, 19);  // a gap at columns 5 and 6
    builder.block(0, 4);      // left wall
    builder.block(12, 4);     // right wall
    Strips strips;
    auto* walker = builder.add(new WalkerEnemy(32, 64, strips.left, strips.right, 3));
    builder.finish();

    std::vector<int> xs;
    for (int i = 0; i < 110; ++i) {
        walker->update();
        ASSERT_EQ(walker->y, 64);
        xs.push_back(walker->x);
    }
    // The right-hand probe (x + 24) is inside the wall from x 168: the walker first finds it
    // there at x 170, still steps to 173, then walks back. The left-hand probe (x - 8) is inside
    // the left wall below x 24: found at x 23, one more step to 20.
    const int rightTurn = 46;
    EXPECT_EQ(xs[rightTurn - 1], 170);
    EXPECT_EQ(xs[rightTurn], 173);
    EXPECT_EQ(xs[rightTurn + 1], 170);
    const int peak = *std::max_element(xs.begin(), xs.end());
    const int trough = *std::min_element(xs.begin() + rightTurn, xs.end());
    EXPECT_EQ(peak, 173);
    EXPECT_EQ(trough, 20);
    EXPECT_GT(xs.back(), trough);  // back on its way right
}

TEST(WalkerEnemy, KillsOnlyALiveHero) {
    for (bool alreadyDead : {false, true}) {
        SCOPED_TRACE(alreadyDead ? "dead hero" : "live hero");
        test::LevelBuilder builder(320, 240);
        kit::loadMarkedSounds();
        Strips strips;
        auto* walker = builder.add(new WalkerEnemy(100, 100, strips.left, strips.right, 3));
        Orbo* hero = kit::addHero(builder, 104, 100);
        builder.finish();
        if (alreadyDead) hero->kill(true, false);

        walker->update();
        EXPECT_TRUE(hero->isDead());
        EXPECT_EQ(kit::playing(Sound::Die), alreadyDead ? 0 : 1);
    }
}

}  // namespace
