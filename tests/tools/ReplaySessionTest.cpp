#include "Flow.h"
#include "Support.h"
#include "objects/Orbo.h"
#include "core/KeyScript.h"
#include "tools/replay/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using replay::KeyRight;
using replay::KeySpace;
using replay::Session;

std::uint64_t mix(std::uint64_t h, long long v) {
    return (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
}

// The whole play state that later frames can depend on, folded into one number.
std::uint64_t fingerprint() {
    std::uint64_t h = 1469598103934665603ull;
    for (const GameObject* o : level.getObjects()) {
        h = mix(h, static_cast<long long>(typeid(*o).hash_code()));
        for (long long v : {static_cast<long long>(o->x), static_cast<long long>(o->y),
                            static_cast<long long>(o->vx * 64), static_cast<long long>(o->vy * 64),
                            static_cast<long long>(o->gravity * 64), static_cast<long long>(o->frame),
                            static_cast<long long>(o->getFrameWidth()),
                            static_cast<long long>(o->imageRef().getWidth()),
                            static_cast<long long>(o->getPrevX()), static_cast<long long>(o->getPrevY())})
            h = mix(h, v);
    }
    if (const Orbo* hero = level.getPlayer()) {
        h = mix(h, hero->isDead());
        h = mix(h, hero->controllable);
        h = mix(h, hero->x);
    }
    const SDL_Rect view = camera.getView();
    for (long long v : {static_cast<long long>(dialogBox.getCurrent()), static_cast<long long>(dialogBox.isVisible()),
                        static_cast<long long>(view.x), static_cast<long long>(view.y),
                        static_cast<long long>(Clock::ticks()), static_cast<long long>(game.state),
                        static_cast<long long>(level.getCurrentMap())})
        h = mix(h, v);
    return h;
}

// Runs right, jumping now and then: enough to wake, trigger and meet what the maps hold.
unsigned runAndJump(int frame) {
    const int phase = frame % 40;
    return phase < 32 ? (KeyRight | (phase >= 12 && phase < 16 ? KeySpace : 0u)) : 0u;
}

struct MapCase {
    const char* name;
    int map;
    replay::Seeding seeding = replay::Seeding::EveryFrame;
};

class SnapshotOnRealMap : public ::testing::TestWithParam<MapCase> {};

// Bats, boulders, whirlwinds, cracks, icicles, random squares and the boss: a restored state
// plays on exactly as the original did, deaths and rebuilt maps included.
TEST_P(SnapshotOnRealMap, RestoredStatePlaysOnFrameForFrame) {
    const MapCase& c = GetParam();
    test::OwnWorkingDir cwd(std::string("snapshot-") + c.name);
    Session session(7, c.seeding);
    session.startOnRunningSdl();
    session.enterMap(c.map);
    constexpr int Before = 45, After = 150;
    for (int f = 0; f < Before; ++f) session.frame(runAndJump(f), false);
    const auto shot = session.takeSnapshot();
    const std::uint64_t atShot = fingerprint();
    const int deathsAtShot = session.tracker().deaths;

    std::vector<std::uint64_t> first;
    for (int f = 0; f < After; ++f) {
        session.frame(runAndJump(Before + f), false);
        first.push_back(fingerprint());
    }
    const int deathsFirst = session.tracker().deaths;

    session.restore(*shot);
    EXPECT_EQ(fingerprint(), atShot);
    EXPECT_EQ(session.tracker().deaths, deathsAtShot);
    EXPECT_EQ(session.frameNumber(), Before);
    std::vector<std::uint64_t> second;
    for (int f = 0; f < After; ++f) {
        session.frame(runAndJump(Before + f), false);
        second.push_back(fingerprint());
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(session.tracker().deaths, deathsFirst);
}

INSTANTIATE_TEST_SUITE_P(Maps, SnapshotOnRealMap,
                         ::testing::Values(MapCase{"cave4", 4}, MapCase{"desert5", 11},
                                           MapCase{"mountain5", 16}, MapCase{"vevevozarid", 17},
                                           // The snapshot carries the generator: nothing reseeds it.
                                           MapCase{"mountain5SeededOnce", 16, replay::Seeding::Once},
                                           MapCase{"vevevozaridSeededOnce", 17, replay::Seeding::Once}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hand-made maps: '#' stone, '@' the hero, '^' a stalagmite, '>' an exit, '.' nothing.
std::string mapText(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        for (char ch : row) {
            const std::map<char, const char*> codes = {{'.', "00"}, {'#', "06"}, {'@', "01"}, {'^', "24"}, {'>', "19"}};
            text += codes.at(ch);
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

struct DeathCase {
    const char* name;
    std::vector<std::string> rows;  // map 0; map 1 is a plain room
    int frames;                     // walking right
    int deaths;
    std::vector<int> maps;
};

class Deaths : public ::testing::TestWithParam<DeathCase> {};

TEST_P(Deaths, AreCountedOnceEachAndMapsAsEntered) {
    const DeathCase& c = GetParam();
    test::OwnWorkingDir cwd(std::string("deaths-") + c.name);
    Session session(3);
    session.startOnRunningSdl();
    level.clear();
    test::writeFile("m0.map", mapText(c.rows));
    test::writeFile("m1.map", mapText({"#......#", "#.@....#", "########"}));
    level.addMap("m0.map", Background());
    level.addMap("m1.map", Background());
    std::vector<std::string> log;
    session.log = [&](const std::string& line) { log.push_back(line); };
    session.enterMap(0);
    const auto start = session.takeSnapshot();
    for (int f = 0; f < c.frames; ++f) session.frame(KeyRight, false);
    EXPECT_EQ(session.tracker().deaths, c.deaths);
    EXPECT_EQ(session.tracker().mapsEntered, c.maps);
    int deathLines = 0;
    for (const std::string& line : log) deathLines += line.find("death on map 0") != std::string::npos;
    EXPECT_EQ(deathLines, c.deaths);

    // From the start again: the same walk gives the same story.
    session.restore(*start);
    for (int f = 0; f < c.frames; ++f) session.frame(KeyRight, false);
    EXPECT_EQ(session.tracker().deaths, c.deaths);
    EXPECT_EQ(session.tracker().mapsEntered, c.maps);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, Deaths,
    ::testing::Values(
        // Killed by the stalagmite, rebuilt after a second (31 frames), killed again.
        DeathCase{"Stalagmite",
                  {"#..........#", "#..........#", "#@....^....#", "############"}, 80, 2, {0}},
        // Falls through the gap and out of the map: rebuilt at once, without a dead hero.
        DeathCase{"FallOut", {"#..........#", "#@.........#", "####...#####"}, 30, 1, {0}},
        DeathCase{"Exit", {"#..........#", "#@.....>...#", "############"}, 30, 0, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class Generator : public ::testing::TestWithParam<replay::Seeding> {};

// Reseeded from the frame number, or carried by the snapshot: either way a restored state
// draws the same numbers, whatever happened to the generator meanwhile.
TEST_P(Generator, RestoredStateDrawsTheSameNumbers) {
    test::OwnWorkingDir cwd("reseed");
    {
        Session session(11, GetParam());
        session.startOnRunningSdl();
        session.enterMap(17);  // squares draw from the generator every frame
        for (int f = 0; f < 20; ++f) session.frame(0, false);
        const auto shot = session.takeSnapshot();
        session.frame(0, false);
        const int drawn = std::rand();
        std::srand(12345);  // the game seeding an attempt, or another branch's draws
        session.restore(*shot);
        session.frame(0, false);
        EXPECT_EQ(std::rand(), drawn);
    }
    // The session's own table is gone: rand() draws from the standard one again.
    std::srand(5);
    const int first = std::rand();
    std::srand(5);
    EXPECT_EQ(std::rand(), first);
}

INSTANTIATE_TEST_SUITE_P(Seedings, Generator,
                         ::testing::Values(replay::Seeding::EveryFrame, replay::Seeding::Once),
                         [](const auto& info) {
                             return std::string(info.param == replay::Seeding::Once ? "SeededOnce" : "EveryFrame");
                         });

// Seeded once, a map is entered as the game begins an attempt with the run's seed: the same
// seed, the same numbers, however the generator stood before.
TEST(ReplaySession, SeededOnceEntersAMapWithTheSeed) {
    test::OwnWorkingDir cwd("seed-once");
    Session session(11, replay::Seeding::Once);
    session.startOnRunningSdl();
    std::vector<int> draws[2];
    for (std::vector<int>& drawn : draws) {
        std::srand(static_cast<unsigned>(draws[0].size()) + 99);
        session.enterMap(17);
        for (int f = 0; f < 20; ++f) {
            session.frame(0, false);
            drawn.push_back(std::rand());
        }
    }
    EXPECT_EQ(draws[0], draws[1]);
    // Not reseeded each frame: numbers taken between frames change what follows.
    session.enterMap(17);
    std::vector<int> meddled;
    for (int f = 0; f < 20; ++f) {
        session.frame(0, false);
        if (f == 10) std::srand(7);
        meddled.push_back(std::rand());
    }
    EXPECT_EQ(std::vector<int>(meddled.begin(), meddled.begin() + 10),
              std::vector<int>(draws[0].begin(), draws[0].begin() + 10));
    EXPECT_NE(meddled, draws[0]);
}

}  // namespace
