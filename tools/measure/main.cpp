// rondivale-measure: what a map asks of the player, with its moving enemies left out. For each
// hold K it searches whether a player who changes keys only every K frames reaches the exit (K
// = 1: the fastest route). tools/make_maps.py runs it for its measures; it prints one line per
// hold: "hold K: crosses FRAMES", "hold K: fails" or "hold K: too large", each with the states
// the search met.

#include "tools/measure/Crossing.h"
#include "tools/measure/HeroModel.h"
#include "tools/options/CommandLine.h"

#include <climits>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int MaxHold = 1000;
constexpr int DefaultLimit = 3000000;  // states, as the generator's own searches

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

}  // namespace

int main(int argc, char** argv) {
    std::string holdList = "1,4,8,16";
    bool boss = false;
    int limit = DefaultLimit;
    tools::CommandLine line("rondivale-measure", "[options] MAPFILE",
                            "searches how a player holding keys K frames crosses a map (moving enemies left out)");
    line.text("holds", "LIST", "the holds K to search, comma separated (default 1,4,8,16)", holdList);
    line.flag("boss", "the goal is the boss's left side instead of an exit", boss);
    line.number("limit", "N", "states a search may meet before it is too large (default 3000000)", 1, INT_MAX,
                limit);
    if (const std::optional<int> status = line.parse(argc, argv)) return *status;
    if (line.operands().size() != 1) return line.refuse("give one MAPFILE");
    std::vector<int> holds;
    if (!parseHolds(holdList, holds))
        return line.refuse("--holds wants whole numbers from 1 to " + std::to_string(MaxHold) +
                           " separated by commas, not '" + holdList + "'");
    try {
        const measure::HeroModel model(measure::readMapFile(line.operands()[0]));
        if (boss && !model.hasBoss()) throw std::runtime_error(line.operands()[0] + ": no boss on this map");
        std::function<bool(const measure::HeroState&)> goal;
        if (boss)
            goal = [&model](const measure::HeroState& s) { return model.reachedBoss(s); };
        else
            goal = [&model](const measure::HeroState& s) { return model.reachedExit(s); };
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
    } catch (const std::exception& e) {
        std::cerr << "rondivale-measure: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
