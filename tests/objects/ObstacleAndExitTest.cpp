/*
 * Builds small levels with test::LevelBuilder, runs single updates of obstacles, liquid and
 * entrances, and checks their effect on the hero, the current map and the objects themselves. The
 * Entrance tests share a fixture that writes and registers two tiny map files before each test and
 * clears the level after it, so each test picks its map with level.loadMap.
 */
#include "ObjectKit.h"
#include "objects/Entrance.h"
#include "objects/Liquid.h"
#include "objects/Obstacle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Obstacle, TwoTouchingTheHeroInOneFrameKillItOnce) {
    test::LevelBuilder builder(320, 240);
    kit::loadMarkedSounds();
    const Image cactus = test::makeImage(16, 16, 0x20a020ff);
    auto* first = builder.add(new Obstacle(96, 96, cactus));
    // Stacked at y 96 and 112, both overlap the hero placed at y 104 across their shared edge, so
    // each obstacle's update finds it.
    auto* second = builder.add(new Obstacle(96, 112, cactus));
    Orbo* hero = kit::addHero(builder, 100, 104);
    builder.finish();

    first->update();
    second->update();
    EXPECT_TRUE(hero->isDead());
    // Killing a hero that is already dead plays no second Die sound.
    EXPECT_EQ(kit::playing(Sound::Die), 1);
    EXPECT_EQ(first->x, 96);
    EXPECT_EQ(second->y, 112);
}

TEST(Liquid, NeitherMovesNorAnimates) {
    test::LevelBuilder builder(320, 240);
    auto* water = builder.add(new Liquid(32, 48, test::makeImage(16, 16, 0x2040ffff)));
    // A speed the default update would apply; x must still be 32 afterwards.
    water->vx = 3.0f;
    water->setFrameWidth(8);  // would animate if it ran the default update
    builder.finish();
    water->update();
    EXPECT_EQ(water->x, 32);
    EXPECT_EQ(water->frame, 0);
    EXPECT_EQ(water->depth, -2);
}

class EntranceTest : public ::testing::Test {
protected:
    void SetUp() override {
        autosave = false;  // no save file in the project folder
        const std::string dir = test::scratchDir("entrance");
        for (int i = 0; i < 2; ++i) {
            const std::string path = dir + "/map" + std::to_string(i) + ".map";
            test::writeFile(path, "00 00 00 \n00 00 00 \n");
            level.addMap(path, Background());
        }
    }
    void TearDown() override { level.clear(); }
};

TEST_F(EntranceTest, TouchingItEntersTheNextMap) {
    level.loadMap(0);
    test::LevelBuilder builder(320, 240);
    builder.add(new Entrance(100, 100, test::makeImage(16, 32, 0x000000ff)));
    kit::addHero(builder, 110, 110);
    builder.finish();

    level.update();  // the hero's own update runs too; the entrance deletes them both
    EXPECT_EQ(level.getCurrentMap(), 1);
}

TEST_F(EntranceTest, StaysOnTheMapWithoutTouchOrWithoutAFollowingMap) {
    for (int map : {0, 1}) {
        SCOPED_TRACE(map);
        level.loadMap(map);
        test::LevelBuilder builder(320, 240);
        auto* entrance = builder.add(new Entrance(100, 100, test::makeImage(16, 32, 0x000000ff)));
        // On map 0 the hero stands at x 200, clear of the entrance; on map 1 it touches it, but no
        // map 2 is registered to enter.
        Orbo* hero = kit::addHero(builder, map == 0 ? 200 : 110, 110);
        builder.finish();

        entrance->update();
        EXPECT_EQ(level.getCurrentMap(), map);
        EXPECT_EQ(level.getPlayer(), hero);
    }
}

}  // namespace
