#include "Flow.h"
#include "Support.h"
#include "objects/Bat.h"
#include "objects/Boulder.h"
#include "objects/Orbo.h"
#include "objects/WalkerEnemy.h"
#include "objects/Whirlwind.h"
#include "tools/measure/Crossing.h"
#include "tools/measure/HeroModel.h"
#include "core/KeyScript.h"
#include "tools/replay/Session.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using measure::HeroModel;
using measure::HeroState;
using measure::RouteFrame;
using replay::KeyLeft;
using replay::KeyRight;
using replay::KeySpace;
using replay::Session;

constexpr int MapCount = 18;
constexpr long long RouteLimit = 4000000;  // states
constexpr int DialogueHold = 8;            // frames Space is held on each line of a scene
constexpr int SceneFrames = 2000;          // far more than any scene takes to read
constexpr int Parked = -100000;            // px: where the moving enemies wait, far off the map
constexpr int MinRouteFrames = 250;        // the shortest map takes longer than this

unsigned keysOf(const RouteFrame& f) {
    return (f.direction < 0 ? KeyLeft : 0u) | (f.direction > 0 ? KeyRight : 0u) | (f.jump ? KeySpace : 0u);
}

bool isMovingEnemy(const GameObject* o) {
    return dynamic_cast<const Bat*>(o) || dynamic_cast<const Boulder*>(o) || dynamic_cast<const WalkerEnemy*>(o);
}

// The real game on one map, its moving enemies kept off the map and its whirlwinds placed where
// a route of the measurer says one throws the hero.
class ParkedMap {
public:
    explicit ParkedMap(Session& session) : session(session) {
        const std::vector<GameObject*>& objects = level.getObjects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] == level.getPlayer()) heroIndex = i;
            if (dynamic_cast<const Whirlwind*>(objects[i])) whirls.push_back({i, objects[i]->x, objects[i]->y});
            else if (isMovingEnemy(objects[i])) enemies.push_back(i);
        }
    }

    // One frame with these keys. `throwAt` (when not null) is where the whirlwind stands that
    // throws the hero at the end of the frame; `throwBefore` likewise for the throw at the end
    // of the frame before (a whirlwind listed before the hero sees him only in the next frame).
    void frame(unsigned keys, const RouteFrame* throwAt, const RouteFrame* throwBefore) {
        const std::vector<GameObject*>& objects = level.getObjects();
        for (std::size_t i : enemies) park(objects[i]);
        for (const Whirl& w : whirls) park(objects[w.index]);
        for (const RouteFrame* f : {throwAt, throwBefore}) {
            if (!f || !f->thrown) continue;
            const bool after = f == throwAt;
            const Whirl* nearest = nullptr;
            for (const Whirl& w : whirls) {
                if (w.y != f->whirlY || (w.index > heroIndex) != after) continue;
                if (!nearest || std::abs(w.x - f->whirlX) < std::abs(nearest->x - f->whirlX)) nearest = &w;
            }
            if (!nearest) continue;
            objects[nearest->index]->x = f->whirlX;
            objects[nearest->index]->y = f->whirlY;
        }
        session.frame(keys, false);
    }

private:
    struct Whirl {
        std::size_t index;
        int x, y;  // where it started
    };
    static void park(GameObject* o) {
        o->x = Parked;
        o->y = Parked;
        o->vx = o->vy = o->gravity = 0.0f;
    }
    Session& session;
    std::size_t heroIndex = 0;
    std::vector<std::size_t> enemies;
    std::vector<Whirl> whirls;
};

HeroState heroState(const Orbo& hero) {
    HeroState s;
    s.x = hero.x;
    s.y = hero.y;
    s.vy = static_cast<int>(hero.vy);
    s.gravity = static_cast<int>(hero.gravity);
    return s;
}

std::string where(const HeroState& s) {
    return "x " + std::to_string(s.x) + ", y " + std::to_string(s.y) + ", vy " + std::to_string(s.vy);
}

class MeasuredRoute : public ::testing::TestWithParam<int> {};

// The fastest route the measurer finds is played by the real game with its moving enemies
// parked: after every frame the hero stands where the measurer says, and the game leaves the map
// (on the last map: the hero reaches the boss's side) when the route does. Where a scene stops
// the hero (the meeting in the first cave, the boss's plea), its lines are read and the route is
// searched again from where the game left him.
TEST_P(MeasuredRoute, TheGamePlaysItFrameForFrameToTheExit) {
    const int index = GetParam();
    test::OwnWorkingDir cwd("measured-route-" + std::to_string(index));
    Session session(3);
    session.startOnRunningSdl();
    session.enterMap(index);
    const std::string name = replay::mapName(index);
    const HeroModel model(measure::readMapFile(level.getMapPath(index)));
    auto goal = [&model](const HeroState& s) {
        return model.hasBoss() ? model.reachedBoss(s) : model.reachedExit(s);
    };
    ParkedMap map(session);
    ASSERT_NE(level.getPlayer(), nullptr);
    HeroState from = model.start();
    ASSERT_EQ(where(from), where(heroState(*level.getPlayer()))) << name;
    int played = 0;
    for (int scenes = 0;; ++scenes) {
        ASSERT_LT(scenes, 10) << name;
        const std::vector<RouteFrame> route = measure::fastestRoute(model, goal, from, RouteLimit);
        ASSERT_FALSE(route.empty()) << name << ": the measurer finds no route from " << where(from);
        bool scene = false;
        for (std::size_t f = 0; f < route.size(); ++f, ++played) {
            map.frame(keysOf(route[f]), &route[f], f > 0 ? &route[f - 1] : nullptr);
            ASSERT_EQ(session.tracker().deaths, 0) << name << ": the hero died at frame " << played;
            const bool last = f + 1 == route.size();
            if (level.getCurrentMap() != index) {
                ASSERT_TRUE(last) << name << ": the game left the map at frame " << played << ", the route at "
                                  << played + route.size() - f - 1;
                break;
            }
            const Orbo* hero = level.getPlayer();
            ASSERT_NE(hero, nullptr);
            if (!hero->controllable) {
                scene = true;
                break;
            }
            ASSERT_EQ(where(route[f].after), where(heroState(*hero)))
                << name << ": frame " << played << " of the route, keys " << keysOf(route[f]);
        }
        if (!scene) break;
        // The scene's lines: Space held, then let go, until the hero may move again.
        for (int f = 0; f < SceneFrames && level.getPlayer() && !level.getPlayer()->controllable; ++f)
            map.frame(f % (DialogueHold + 1) < DialogueHold ? KeySpace : 0u, nullptr, nullptr);
        ASSERT_NE(level.getPlayer(), nullptr);
        ASSERT_TRUE(level.getPlayer()->controllable) << name << ": the scene never ended";
        from = heroState(*level.getPlayer());
    }
    EXPECT_GE(played, MinRouteFrames) << name;
    if (model.hasBoss()) {
        EXPECT_EQ(level.getCurrentMap(), index) << name;
    } else if (level.getCurrentMap() == index) {
        // An exit listed before the hero sees him one frame later.
        map.frame(0u, nullptr, nullptr);
        EXPECT_NE(level.getCurrentMap(), index) << name << ": the route ends at the exit, the game stays";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MeasuredRoute, ::testing::Range(0, MapCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "map" + std::to_string(info.param);
                         });

// A small map: '#' stone, '=' cracking ice, '@' the hero, '.' nothing.
std::vector<std::vector<int>> codes(const std::vector<std::string>& rows) {
    const std::map<char, int> code = {{'.', 0}, {'#', 6}, {'=', 39}, {'@', 1}};
    std::vector<std::vector<int>> grid;
    for (const std::string& row : rows) {
        grid.emplace_back();
        for (char ch : row) grid.back().push_back(code.at(ch));
    }
    return grid;
}

std::string mapText(const std::vector<std::vector<int>>& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (int c : row) out += (c < 10 ? "0" : "") + std::to_string(c) + " ";
        out += "\n";
    }
    return out;
}

// Plays `frames` frames with no keys on the small map in the game and in the measurer; returns
// the hero's states of both, frame by frame, until the first death (a state with vy INT_MIN).
struct Both {
    std::vector<HeroState> game, model;
};

Both standStill(const std::string& label, const std::vector<std::string>& rows, int frames) {
    const std::vector<std::vector<int>> grid = codes(rows);
    test::OwnWorkingDir cwd("measurer-" + label);
    Session session(5);
    session.startOnRunningSdl();
    level.clear();
    test::writeFile("m0.map", mapText(grid));
    test::writeFile("m1.map", mapText(codes({"#......#", "#.@....#", "########"})));
    level.addMap("m0.map", Background());
    level.addMap("m1.map", Background());
    session.enterMap(0);
    Both out;
    HeroState dead;
    dead.vy = INT_MIN;
    for (int f = 0; f < frames; ++f) {
        session.frame(0u, false);
        const Orbo* hero = level.getPlayer();
        const bool died = session.tracker().deaths > 0 || !hero || hero->isDead();
        out.game.push_back(died ? dead : heroState(*hero));
        if (died) break;
    }
    const HeroModel model(grid);
    HeroState s = model.start(), next;
    for (int f = 0; f < frames; ++f) {
        if (!model.step(s, 0, false, next)) {
            out.model.push_back(dead);
            break;
        }
        s = next;
        out.model.push_back(s);
    }
    return out;
}

// Falls of nine and ten free cells: the hero lands at 17 px a frame from the first and lives,
// at exactly the fatal 18 from the second and dies; the measurer agrees frame for frame.
TEST(Measurer, KillsAtALandingOfExactlyTheFatalSpeedAsTheGameDoes) {
    const struct {
        int freeRows;
        int landingSpeed;
        bool dies;
    } cases[] = {{9, 17, false}, {10, 18, true}};
    for (const auto& c : cases) {
        std::vector<std::string> rows{"#.....#", "#.@...#"};
        for (int r = 0; r < c.freeRows; ++r) rows.push_back("#.....#");
        rows.push_back("#######");
        rows.push_back("#######");
        const Both both = standStill("fall" + std::to_string(c.freeRows), rows, 40);
        ASSERT_EQ(both.game.size(), both.model.size()) << c.freeRows << " free rows";
        for (std::size_t f = 0; f < both.game.size(); ++f)
            ASSERT_EQ(where(both.model[f]), where(both.game[f])) << c.freeRows << " free rows, frame " << f + 1;
        // The fall lasts landingSpeed + 1 frames (gravity starts a frame after the hero is
        // found in the air), then he stands or lies dead.
        const std::size_t landing = static_cast<std::size_t>(c.landingSpeed) + 1;
        ASSERT_GE(both.game.size(), landing);
        EXPECT_EQ(both.game[landing - 2].vy, c.landingSpeed - 1) << c.freeRows << " free rows";
        EXPECT_EQ(both.game[landing - 1].vy == INT_MIN, c.dies) << c.freeRows << " free rows";
    }
}

// Cracking ice under a standing hero holds him for eight frames from the frame his feet touch
// it, then drops away: his fall starts in the ninth frame, in the game and the measurer alike.
TEST(Measurer, CrackingIceDropsEightFramesAfterTheFeetTouchItAsInTheGame) {
    const Both both = standStill("ice", {"#.....#", "#..@..#", "#.===.#", "#.....#", "#.....#", "#######"}, 20);
    ASSERT_EQ(both.game.size(), both.model.size());
    for (std::size_t f = 0; f < both.game.size(); ++f)
        ASSERT_EQ(where(both.model[f]), where(both.game[f])) << "frame " << f + 1;
    std::size_t still = 0;
    while (still < both.game.size() && both.game[still].y == both.game[0].y && both.game[still].gravity == 0)
        ++still;
    EXPECT_EQ(still, 8u) << "frames the ice held the hero";
}

}  // namespace
