/*
 * Tests the bat's waking, facing, flight and bite. Each case builds a fresh level, adds a bat and
 * a hero placed with the kit helpers, finishes the builder, then calls the bat's update once or
 * more. It checks the bat's position, which picture surface it shows, and which marked sound
 * effects are playing. Waking is expected to depend only on the hero's horizontal distance. Once
 * awake, the bat moves five pixels a frame.
 */
#include "ObjectKit.h"
#include "objects/Bat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// Three pictures in different colours, so a test can tell which one the bat shows by comparing
// surfaces. The sleeping picture is one 16 px frame; the awake strips are 32 px wide, and the bat
// is expected to keep a 16 px frame width either way.
struct BatPictures {
    Image sleeping = test::makeImage(16, 16, 0x000000ff);
    Image left = test::makeImage(32, 16, 0xff0000ff);
    Image right = test::makeImage(32, 16, 0x00ff00ff);
};

TEST(Bat, WakesWithinReachHorizontallyWhateverTheHeight) {
    struct Case {
        int dx, dy;
        bool wakes;
    };
    // Reach is 31 px either side of the bat's x, whatever the vertical distance, even 5000 px
    // above or below. Waking shows as a first 5 px step down, from y 6000 to 6005.
    const Case cases[] = {
        {0, 16, true},  {0, 5000, true},  {31, 400, true},  {-31, 400, true},
        {32, 16, false}, {-32, 16, false}, {0, -5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero at bat + (" << c.dx << ", " << c.dy << ")");
        test::LevelBuilder builder(320, 10000);
        // Reloading the marked sounds also halts every channel, so each case counts only the sound
        // played by this update.
        kit::loadMarkedSounds();
        BatPictures pictures;
        auto* bat = builder.add(new Bat(100, 6000, pictures.sleeping, pictures.left, pictures.right));
        Orbo* hero = kit::addHero(builder, 100 + c.dx, 6000 + c.dy);
        // The previous and current x are the same, so the hero crosses nothing and only reach can
        // wake the bat.
        kit::moveHero(*hero, hero->x, hero->x);
        builder.finish();

        bat->update();
        EXPECT_EQ(bat->y, c.wakes ? 6005 : 6000);
        EXPECT_EQ(bat->getFrameWidth(), 16);
        EXPECT_EQ(kit::playing(Sound::Bat), c.wakes ? 1 : 0);
        EXPECT_EQ(bat->getImage().getSurface(),
                  (c.wakes ? pictures.left : pictures.sleeping).getSurface());
    }
}

// Facing follows the side the hero crossed to during the last frame, measured from the bat's x of
// 100. A bat that has not woken keeps its sleeping picture unless the hero is in reach or crosses
// the bat's x.
TEST(Bat, FacesTheSideTheHeroHasJustCrossedTo) {
    enum Facing { Left, Right, Asleep };
    struct Case {
        bool wokenBefore;
        int from, to;
        Facing facing;
    };
    // The bat sits at x 100.
    const Case cases[] = {
        {false, 80, 100, Left},  // crossing right onto it: the waking strip wins
        {false, 100, 100, Left},
        {false, 300, 50, Left},  // crossing far away turns the strip but does not wake it
        {false, 200, 300, Asleep},
        {true, 80, 100, Right},
        {true, 80, 140, Right},
        {true, 120, 100, Left},
        {true, 120, 60, Left},
        {true, 60, 90, Left},  // no crossing: stays as it woke
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.wokenBefore ? "awake" : "asleep") << ", hero "
                                        << c.from << " -> " << c.to);
        test::LevelBuilder builder(640, 480);
        BatPictures pictures;
        auto* bat = builder.add(new Bat(100, 0, pictures.sleeping, pictures.left, pictures.right));
        Orbo* hero = kit::addHero(builder, 0, 300);
        builder.finish();
        if (c.wokenBefore) {
            // Hero x 130 is 30 px from the bat, inside reach, so this update wakes it before the
            // case's own move.
            kit::moveHero(*hero, 130, 130);
            bat->update();
        }
        const int yBefore = bat->y;

        kit::moveHero(*hero, c.from, c.to);
        bat->update();
        const Image& expected =
            c.facing == Left ? pictures.left : c.facing == Right ? pictures.right : pictures.sleeping;
        EXPECT_EQ(bat->getImage().getSurface(), expected.getSurface());
        // The expected wake rule, |to − 100| ≤ 31. For example, to = 131 is in reach and to = 132
        // is not.
        const bool inReach = c.to - 31 <= 100 && 100 <= c.to + 31;
        // The bat moves this frame if it was already awake or the hero is in reach now.
        EXPECT_EQ(bat->y != yBefore, c.wokenBefore || inReach);
    }
}

// The bat starts at y 16 and wakes to 21. From there it takes 24 five-pixel steps down to 141,
// then 24 back up to 21, and so on. Over 120 frames that gives turning points near frames 25, 49,
// 73 and 97.
TEST(Bat, ShuttlesBetweenCeilingAndFloorAtFivePixelsPerFrame) {
    test::LevelBuilder builder(320, 320);
    builder.block(2, 0);        // ceiling over the bat
    builder.floor(10, 0, 19);   // floor top at y 160
    BatPictures pictures;
    auto* bat = builder.add(new Bat(32, 16, pictures.sleeping, pictures.left, pictures.right));
    Orbo* hero = kit::addHero(builder, 60, 300);  // in reach, out of its way
    kit::moveHero(*hero, 60, 60);
    builder.finish();

    // The first entry is the starting y, so the first turn can be found against it.
    std::vector<int> ys{bat->y};
    for (int i = 0; i < 120; ++i) {
        bat->update();
        ASSERT_EQ(bat->x, 32);
        ASSERT_EQ(std::abs(bat->y - ys.back()), 5) << "frame " << i;
        ys.push_back(bat->y);
    }
    // The floor probe (y + 24) meets the floor at y 136, one more step down is taken; the
    // ceiling probe (y - 8) meets the ceiling at y 21, where it sets off down at once.
    int downTurns = 0, upTurns = 0;
    // A down turn is a local peak in the recorded heights and an up turn is a local trough. The
    // rising start from 16 to 21 counts as neither.
    for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
        if (ys[i] > ys[i - 1] && ys[i + 1] < ys[i]) {
            EXPECT_EQ(ys[i], 141);
            ++downTurns;
        }
        if (ys[i] < ys[i - 1] && ys[i + 1] > ys[i]) {
            EXPECT_EQ(ys[i], 21);
            ++upTurns;
        }
    }
    EXPECT_GE(downTurns, 2);
    EXPECT_GE(upTurns, 1);
    EXPECT_FALSE(hero->isDead());
}

// The hero at (104, 104) overlaps the bat at (100, 100). A live hero is expected to get the bite
// sound; a dead one gets no sound, and the death sound is never heard here.
TEST(Bat, BitesOnlyALiveHero) {
    for (bool alreadyDead : {false, true}) {
        SCOPED_TRACE(alreadyDead ? "dead hero" : "live hero");
        test::LevelBuilder builder(320, 240);
        kit::loadMarkedSounds();
        BatPictures pictures;
        auto* bat = builder.add(new Bat(100, 100, pictures.sleeping, pictures.left, pictures.right));
        Orbo* hero = kit::addHero(builder, 104, 104);
        builder.finish();
        if (alreadyDead) hero->kill(true, false);

        bat->update();
        EXPECT_TRUE(hero->isDead());
        EXPECT_EQ(kit::playing(Sound::Bite), alreadyDead ? 0 : 1);
        EXPECT_EQ(kit::playing(Sound::Die), 0);
    }
}

}  // namespace
