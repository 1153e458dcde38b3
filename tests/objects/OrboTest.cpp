#include "Support.h"
#include "objects/Orbo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A level of `rows` rows with a two-row floor under the whole width, and the hero on it.
struct HeroLevel {
    test::LevelBuilder builder;
    Orbo* hero;
    HeroLevel(int columns, int rows, int heroColumn, int heroRow)
        : builder(16 * columns, 16 * rows) {
        builder.floor(rows - 2, 0, columns - 1);
        builder.floor(rows - 1, 0, columns - 1);
        hero = builder.add(new Orbo(16 * heroColumn, 16 * heroRow, test::makeImage(16, 16),
                                    test::makeImage(16, 16, 0x808080ff)));
        level.setPlayer(hero);
        builder.finish();
    }
};

// Runs one frame of the level with the given keys held.
void step(std::initializer_list<int> held) {
    test::frameKeys(held);
    level.update();
}

// A map file whose hero stands at cell (2, 3) on a floor at row 4, for the tests that reload.
void registerReloadableMap() {
    const std::string path = test::scratchDir("maps") + "/reload.map";
    std::string text;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 30; ++column) {
            int code = 0;
            if (row >= 4) code = 6;
            if (row == 3 && column == 2) code = 1;
            text += (code < 10 ? "0" : "") + std::to_string(code) + " ";
        }
        text += "\n";
    }
    test::writeFile(path, text);
    level.clear();
    level.addMap(path, Background());
}

}  // namespace

TEST(Orbo, JumpRisesSixtySixPixels) {
    HeroLevel l(40, 20, 5, 17);
    step({});
    const int ground = l.hero->y;
    ASSERT_EQ(ground, 16 * 17);
    step({SDLK_SPACE});
    int highest = l.hero->y;
    for (int i = 0; i < 30; ++i) {
        step({});
        highest = std::min(highest, l.hero->y);
    }
    EXPECT_EQ(ground - highest, 66);
    EXPECT_EQ(l.hero->y, ground);
}

TEST(Orbo, FallsOf153SurviveAnd154Kill) {
    for (int drop : {153, 154}) {
        HeroLevel l(20, 30, 5, 0);
        const int floorTop = 16 * 28;
        l.hero->y = floorTop - 16 - drop;
        for (int i = 0; i < 40 && !l.hero->isDead(); ++i) step({});
        EXPECT_EQ(l.hero->isDead(), drop == 154) << drop;
        if (drop == 153) {
            EXPECT_EQ(l.hero->y, floorTop - 16);
        }
    }
}

TEST(Orbo, LeftAndRightTogetherWalkRight) {
    HeroLevel l(40, 20, 5, 17);
    step({});
    step({SDLK_LEFT, SDLK_RIGHT});
    EXPECT_EQ(l.hero->x, 84);
    step({SDLK_LEFT});
    EXPECT_EQ(l.hero->x, 80);
    step({});
    EXPECT_EQ(l.hero->x, 80);
}

TEST(Orbo, CannotJumpUnderATile) {
    HeroLevel l(40, 20, 5, 17);
    l.builder.block(5, 16);  // directly over its head
    l.builder.finish();
    step({});
    step({SDLK_SPACE});
    step({SDLK_SPACE});
    EXPECT_EQ(l.hero->y, 16 * 17);
}

TEST(Orbo, HeldSpaceJumpsAgainTheFrameAfterLanding) {
    HeroLevel l(40, 20, 5, 17);
    step({});
    std::vector<int> takeoffs;
    int previous = l.hero->y;
    for (int frame = 0; frame < 50; ++frame) {
        step({SDLK_SPACE});
        if (previous == 16 * 17 && l.hero->y < previous) takeoffs.push_back(frame);
        previous = l.hero->y;
    }
    ASSERT_GE(takeoffs.size(), 2u);
    // Up 11 frames, down 11: it lands in the 22nd frame and leaves again in the next.
    EXPECT_EQ(takeoffs[1] - takeoffs[0], 23);
}

TEST(Orbo, OneFootOverALedgeStandsButNeverTakesFallDamage) {
    test::LevelBuilder builder(640, 480);
    builder.block(5, 20);  // a single tile: x 80..95
    Orbo* hero = builder.add(new Orbo(88, 300, test::makeImage(16, 16), test::makeImage(16, 16)));
    level.setPlayer(hero);
    builder.finish();
    // It falls 20 cells onto a tile that holds only its left foot: collide catches it.
    for (int i = 0; i < 60; ++i) step({});
    EXPECT_FALSE(hero->isDead());
    EXPECT_EQ(hero->y, 320 - 16);
    EXPECT_EQ(hero->gravity, 1.0f);  // not landed: one foot in the air
    step({SDLK_SPACE});
    EXPECT_LT(hero->y, 320 - 16);  // standing on one foot is enough to jump
}

TEST(Orbo, FrozenHeroIgnoresKeysButFalls) {
    HeroLevel l(40, 20, 5, 10);
    l.hero->controllable = false;
    l.hero->vx = 3.0f;
    for (int i = 0; i < 10; ++i) step({SDLK_RIGHT, SDLK_SPACE});
    EXPECT_EQ(l.hero->x, 80);
    EXPECT_GT(l.hero->y, 160);
}

TEST(Orbo, FallingOutOfTheMapReloadsAtOnceWithoutDeathPicture) {
    registerReloadableMap();
    level.loadMap(0);
    Orbo* first = level.getPlayer();
    ASSERT_NE(first, nullptr);
    first->x = 400;
    first->y = level.getHeight() + 10;  // in the pit, falling
    first->gravity = 1.0f;
    first->vy = 10.0f;
    step({});
    Orbo* second = level.getPlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 32);
    EXPECT_EQ(second->y, 48);
    EXPECT_FALSE(second->isDead());
}

TEST(Orbo, DeathReloadsInTheFirstFramePastOneSecond) {
    registerReloadableMap();
    Clock::useVirtual(10000);
    level.loadMap(0);
    Orbo* hero = level.getPlayer();
    ASSERT_NE(hero, nullptr);
    hero->x = 200;
    hero->kill(true, false);
    EXPECT_TRUE(hero->isDead());
    Clock::advance(1000);
    step({SDLK_RIGHT});
    EXPECT_TRUE(level.getPlayer()->isDead());  // exactly 1000 ms: still waiting
    EXPECT_EQ(hero->x, 200);             // and a dead hero does not walk
    Clock::advance(1);
    step({});
    ASSERT_NE(level.getPlayer(), nullptr);
    EXPECT_FALSE(level.getPlayer()->isDead());
    EXPECT_EQ(level.getPlayer()->x, 32);
    Clock::useReal();
}

TEST(Orbo, SecondHitRestartsTheWait) {
    registerReloadableMap();
    Clock::useVirtual(0);
    level.loadMap(0);
    Orbo* hero = level.getPlayer();
    hero->kill(true, false);
    Clock::advance(800);
    hero->kill(true, false);
    Clock::advance(800);
    step({});
    EXPECT_TRUE(level.getPlayer()->isDead());
    Clock::advance(201);
    step({});
    EXPECT_FALSE(level.getPlayer()->isDead());  // a fresh hero
    Clock::useReal();
}

TEST(Orbo, VillageMusicChangesPast900) {
    music.load("res/music/theme.ogg");
    music.load("res/music/empty.ogg");
    if (music.play(Music::Theme) == false) GTEST_SKIP() << "the music is not there yet";
    HeroLevel l(100, 20, 56, 17);  // x 896
    step({SDLK_RIGHT});            // 900: not past it
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    step({SDLK_RIGHT});            // starts the frame at 900, the test comes before the move
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    step({SDLK_RIGHT});  // 904
    EXPECT_EQ(music.getCurrent(), Music::Empty);
}
