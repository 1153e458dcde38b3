/*
 * Tests behaviour shared by the boulder and the icicle, running every test over a table of kinds.
 * Each kind carries its size, horizontal reach, whether it makes a landing sound, and a factory. A
 * hazard is released when the hero comes within reach and harms only while moving. It comes to
 * rest on the floor without harm, and once past the map's bottom it is put back 32 px above it.
 */
#include "ObjectKit.h"
#include "objects/Boulder.h"
#include "objects/Iceicle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Kind {
    const char* name;
    int size;   // px, square pictures
    // Reach is one less than the size: 31 for the 32 px boulder and 15 for the 16 px icicle.
    int reach;  // px between left edges that releases it
    bool landingSound;
    // Returns a new heap object; the start-position test deletes its own pair.
    std::function<GameObject*(int x, int y)> make;
};

const Kind kinds[] = {
    {"boulder", 32, 31, true,
     [](int x, int y) { return new Boulder(x, y, test::makeImage(32, 32, 0x808080ff)); }},
    {"icicle", 16, 15, false,
     [](int x, int y) { return new Iceicle(x, y, test::makeImage(16, 16, 0xc0f0ffff)); }},
};

// The boulder ignores the given y and starts at 0, while the icicle keeps it. Both kinds are
// expected at depth 1.
TEST(FallingHazard, StartPositionAndDepth) {
    GameObject* boulder = kinds[0].make(48, 160);
    GameObject* icicle = kinds[1].make(48, 160);
    EXPECT_EQ(boulder->x, 48);
    EXPECT_EQ(boulder->y, 0);  // always from the top of the map
    EXPECT_EQ(icicle->y, 160);
    EXPECT_EQ(boulder->depth, 1);
    EXPECT_EQ(icicle->depth, 1);
    delete boulder;
    delete icicle;
}

TEST(FallingHazard, IsReleasedByTheHeroWithinReachHorizontally) {
    for (const Kind& kind : kinds) {
        // Checks both edges of the reach and one pixel beyond each. For the boulder these are ±31,
        // which release it, and ±32, which do not.
        for (int dx : {kind.reach, -kind.reach, kind.reach + 1, -kind.reach - 1}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", hero at " << dx);
            test::LevelBuilder builder(640, 2000);
            GameObject* hazard = builder.add(kind.make(100, 16));
            kit::addHero(builder, 100 + dx, 1500);
            builder.finish();
            const int y0 = hazard->y;

            hazard->update();
            const bool released = dx >= -kind.reach && dx <= kind.reach;
            // Release shows as a first one-pixel step down.
            EXPECT_EQ(hazard->y, released ? y0 + 1 : y0);
        }
    }
}

TEST(FallingHazard, HarmsOnlyWhileMoving) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        test::LevelBuilder builder(320, 240);
        GameObject* hazard = builder.add(kind.make(100, 16));
        Orbo* hero = kit::addHero(builder, 100, hazard->y + 4);  // under it from the start
        builder.finish();

        // The first update only releases the hazard, so a hero already under it survives.
        hazard->update();  // released and falling, but not moving yet
        EXPECT_FALSE(hero->isDead());
        hazard->update();
        EXPECT_TRUE(hero->isDead());
    }
}

TEST(FallingHazard, LandsOnTheFloorAndRestsHarmlessly) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        test::LevelBuilder builder(320, 240);
        kit::loadMarkedSounds();
        builder.floor(10, 0, 19);  // top at y 160
        GameObject* hazard = builder.add(kind.make(64, 16));
        Orbo* hero = kit::addHero(builder, 64, 144);
        builder.finish();

        hazard->update();  // released
        hero->x = 0;       // and out of the way
        for (int f = 0; f < 40; ++f) hazard->update();
        // It rests with its bottom on the floor top at 160: the boulder at y 128, the icicle at y
        // 144.
        EXPECT_EQ(hazard->y, 160 - kind.size);
        EXPECT_EQ(hazard->vy, 0.0f);
        EXPECT_EQ(kit::playing(Sound::BoulderLand), kind.landingSound ? 1 : 0);
        // Only the boulder's landing makes a sound; the icicle leaves every channel silent.
        EXPECT_EQ(kit::playingAny(), kind.landingSound ? 1 : 0);

        hero->x = 70;  // walks into it
        for (int f = 0; f < 10; ++f) hazard->update();
        EXPECT_FALSE(hero->isDead());
        EXPECT_EQ(hazard->y, 160 - kind.size);
    }
}

TEST(FallingHazard, IsPutBackThirtyTwoPixelsAboveTheBottom) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The map is 200 px high, so the put-back place is 200 − 32 = 168, plus whatever the
        // hazard's speed then adds.
        test::LevelBuilder builder(320, 200);
        GameObject* hazard = builder.add(kind.make(64, 16));
        kit::addHero(builder, 64, 1000);  // releases it, far below
        builder.finish();

        int putBacks = 0;
        for (int f = 0; f < 60; ++f) {
            const int before = hazard->y;
            hazard->update();
            // Reading y before the update tells which frames began with the hazard's bottom
            // already below the map.
            if (before + kind.size > 200) {
                EXPECT_EQ(hazard->y, 168 + static_cast<int>(hazard->vy)) << "frame " << f;
                ++putBacks;
            }
        }
        // More than three put-backs show the hazard is returned repeatedly instead of falling
        // away.
        EXPECT_GT(putBacks, 3);
    }
}

}  // namespace
