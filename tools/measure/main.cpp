// rondivale-measure: what a map asks of the player, with its moving enemies left out. For each
// hold K it searches whether a player who changes keys only every K frames reaches the exit (K
// = 1: the fastest route). tools/make_maps.py runs it for its measures; it prints one line per
// hold: "hold K: crosses FRAMES", "hold K: fails" or "hold K: too large", each with the states
// the search met. With --checks it first prints what the map generator checks on every map:
// "route: crosses FRAMES", "fails" or "too large" (the fastest route, frame by frame), and when
// it fails "reached N", "nearest X Y" and "rightmost X Y" (of the ground stood on); then one line
// "edge C R walking|jumping right|left" for each ledge edge the route search stood on from which
// walking or jumping off with the arrow held lands on a deadly obstacle, and one line
// "throw C R X D" for each whirlwind (column C, row R) that, standing at x X, throws a hero
// holding the arrow D to his death. With --timing it also answers the largest lateness J for which a person's
// timing crosses the map (see personTiming): "lateness J: crosses", "fails" or "too large" for
// each J it searched, then "largest lateness: J" ("none" when even J = 0 fails, "too large"
// when a search was).

#include "tools/measure/Crossing.h"
#include "tools/measure/HeroModel.h"
#include "tools/options/CommandLine.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int MaxHold = 1000;
constexpr int DefaultLimit = 3000000;  // states, as the generator's own searches
// Decisions of a person's timing: a hero state with each of the keys that may be held, so
// several times the states of a key-holding search (near 2.4 million on mountain2).
constexpr int DefaultTimingLimit = 8000000;
constexpr int Period = 4;              // frames between a person's decisions
constexpr int MaxLateness = 3;         // a change late by the whole period is not asked

// "1,4,8,16" into its numbers; nothing added for a malformed list.
bool parseHolds(const std::string& text, std::vector<int>& holds) {
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        const std::optional<long> hold = tools::parseNumber(word, 1, MaxHold);
        if (!hold) return false;
        holds.push_back(static_cast<int>(*hold));
    }
    return !holds.empty();
}

// Walking or jumping off a ledge edge: the frames followed until he stands again.
constexpr int EdgeFrames = 90;

void check(const measure::HeroModel& model, const std::function<bool(const measure::HeroState&)>& goal,
           long long limit) {
    using measure::HeroState;
    constexpr int Cell = 16;
    std::vector<HeroState> met;
    const std::vector<measure::RouteFrame> route = measure::fastestRoute(model, goal, model.start(), limit, &met);
    std::cout << "route: ";
    if (!route.empty()) {
        std::cout << "crosses " << route.size() << std::endl;
    } else if (static_cast<long long>(met.size()) > limit) {
        std::cout << "too large" << std::endl;
        return;
    } else {
        std::cout << "fails" << std::endl;
        std::cout << "reached " << met.size() << std::endl;
        const std::vector<std::array<int, 2>> goals = model.goalCorners();
        auto distance = [&](const HeroState& s) {
            int best = INT_MAX;
            for (const auto& [gx, gy] : goals) best = std::min(best, std::abs(s.x - gx) + std::abs(s.y - gy));
            return best;
        };
        const HeroState* nearest = &met[0];
        const HeroState* rightmost = nullptr;
        for (const HeroState& s : met) {
            const int d = distance(s), n = distance(*nearest);
            if (d < n || (d == n && s.x > nearest->x)) nearest = &s;
            if (s.gravity == 0 && s.vy == 0 &&
                (!rightmost || s.x > rightmost->x || (s.x == rightmost->x && s.y < rightmost->y)))
                rightmost = &s;
        }
        if (!rightmost) rightmost = nearest;
        std::cout << "nearest " << nearest->x << " " << nearest->y << std::endl;
        std::cout << "rightmost " << rightmost->x << " " << rightmost->y << std::endl;
    }
    // The cells stood on at rest, in column then row order.
    std::vector<std::pair<int, int>> cells;
    for (const HeroState& s : met)
        if (s.gravity == 0 && s.vy == 0 && s.x % Cell == 0 && s.y % Cell == 0) cells.push_back({s.x / Cell, s.y / Cell});
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const auto& [c, r] : cells) {
        if (!model.solidCell(c, r + 1)) continue;
        for (int d : {1, -1}) {
            if (model.solidCell(c + d, r) || model.solidCell(c + d, r + 1)) continue;
            for (bool jump : {false, true}) {
                HeroState s;
                s.x = Cell * c;
                s.y = Cell * r;
                HeroState next;
                measure::HeroModel::Death why = measure::HeroModel::Death::None;
                for (int f = 0; f < EdgeFrames; ++f) {
                    if (!model.step(s, d, jump && f == 0, next, &why)) break;
                    s = next;
                    if (f > 2 && s.vy == 0 && s.gravity == 0) break;
                }
                if (why == measure::HeroModel::Death::Hazard)
                    std::cout << "edge " << c << " " << r << " " << (jump ? "jumping" : "walking") << " "
                              << (d > 0 ? "right" : "left") << std::endl;
            }
        }
    }
    for (const auto& [lo, hi, wy, column] : model.whirlwinds()) {
        bool unsafe = false;
        for (int wx = lo; wx <= hi && !unsafe; wx += 4) {
            for (int heroY : {wy + 16, wy - 8}) {
                for (int d : {-1, 0, 1}) {
                    if (unsafe || model.throwIsSafe(wx, wy, heroY, d)) continue;
                    std::cout << "throw " << column << " " << wy / Cell << " " << wx << " " << d << std::endl;
                    unsafe = true;
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string holdList = "1,4,8,16";
    bool boss = false;
    bool timing = false;
    bool checks = false;
    bool weaker = false;
    int limit = DefaultLimit;
    int timingLimit = DefaultTimingLimit;
    tools::CommandLine line("rondivale-measure", "[options] MAPFILE",
                            "searches how a player holding keys K frames crosses a map (moving enemies left out)");
    line.text("holds", "LIST", "the holds K to search, comma separated (default 1,4,8,16)", holdList);
    line.flag("checks", "the fastest route, the edges and the whirlwind throws the map generator checks", checks);
    line.flag("weaker", "the hero jumps at 10 px a frame and dies landing at 17 (the game's: 11, 18)", weaker);
    line.flag("timing", "also search the largest lateness J a person's timing may have", timing);
    line.flag("boss", "the goal is the boss's left side instead of an exit", boss);
    line.number("limit", "N", "states a search may meet before it is too large (default 3000000)", 1, INT_MAX,
                limit);
    line.number("timing-limit", "N", "decisions the timing search may meet before it is too large (default 8000000)",
                1, INT_MAX, timingLimit);
    if (const std::optional<int> status = line.parse(argc, argv)) return *status;
    if (line.operands().size() != 1) return line.refuse("give one MAPFILE");
    std::vector<int> holds;
    if (!parseHolds(holdList, holds))
        return line.refuse("--holds wants whole numbers from 1 to " + std::to_string(MaxHold) +
                           " separated by commas, not '" + holdList + "'");
    try {
        measure::HeroModel model(measure::readMapFile(line.operands()[0]));
        if (weaker) model.weaken();
        if (boss && !model.hasBoss()) throw std::runtime_error(line.operands()[0] + ": no boss on this map");
        std::function<bool(const measure::HeroState&)> goal;
        if (boss)
            goal = [&model](const measure::HeroState& s) { return model.reachedBoss(s); };
        else
            goal = [&model](const measure::HeroState& s) { return model.reachedExit(s); };
        if (checks) check(model, goal, limit);
        for (int hold : holds) {
            const measure::Crossing c = measure::crossing(model, goal, hold, limit);
            std::cout << "hold " << hold << ": ";
            switch (c.outcome) {
            case measure::Crossing::Outcome::Crosses: std::cout << "crosses " << c.frames; break;
            case measure::Crossing::Outcome::Fails: std::cout << "fails"; break;
            case measure::Crossing::Outcome::TooLarge: std::cout << "too large"; break;
            }
            std::cout << " (" << c.states << " states)" << std::endl;
        }
        if (timing) {
            const measure::Timing t = measure::personTiming(model, goal, Period, MaxLateness, timingLimit);
            std::string largest = t.tooLarge ? "too large" : "none";
            for (std::size_t j = 0; j < t.crosses.size(); ++j) {
                std::cout << "lateness " << j << ": " << (t.crosses[j] ? "crosses" : "fails") << std::endl;
                if (t.crosses[j]) largest = std::to_string(j);
            }
            std::cout << "largest lateness: " << largest << " (" << t.states << " states, " << t.branches
                      << " branches)" << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "rondivale-measure: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
