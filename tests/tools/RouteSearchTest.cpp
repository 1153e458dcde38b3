#include "Flow.h"
#include "Support.h"
#include "core/KeyScript.h"
#include "tools/replay/RouteSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using replay::DistanceField;
using replay::SearchOptions;
using replay::SearchResult;
using replay::Session;

// '#' stone, '@' the hero, '^' a stalagmite, '>' an exit, '.' nothing.
void useMaps(const std::vector<std::string>& first) {
    const std::map<char, const char*> codes = {{'.', "00"}, {'#', "06"}, {'@', "01"}, {'^', "24"}, {'>', "19"}};
    auto text = [&](const std::vector<std::string>& rows) {
        std::string out;
        for (const std::string& row : rows) {
            for (char ch : row) out += std::string(codes.at(ch)) + " ";
            out += "\n";
        }
        return out;
    };
    level.clear();
    test::writeFile("m0.map", text(first));
    test::writeFile("m1.map", text({"#......#", "#.@....#", "########"}));
    level.addMap("m0.map", Background());
    level.addMap("m1.map", Background());
}

class RouteSearch : public ::testing::Test {
protected:
    void start(const std::string& name, const std::vector<std::string>& rows) {
        cwd = std::make_unique<test::OwnWorkingDir>("route-" + name);
        session.startOnRunningSdl();
        useMaps(rows);
        session.enterMap(0);
    }
    std::unique_ptr<test::OwnWorkingDir> cwd;
    Session session{5};
};

// A gap down to the bottom of the map, a stalagmite and a step up: only jumping at the right
// places gets through. The keys found play back to the next map without a death.
TEST_F(RouteSearch, FindsKeysThatPlayBackToTheNextMap) {
    start("found", {
        "#..........................#",
        "#..........................#",
        "#..........................#",
        "#..........................#",
        "#..................######..#",
        "#@...........^.....#....#.>#",
        "#######...##########....####",
    });
    SearchOptions options;
    options.beamWidth = 40;
    const SearchResult result = replay::searchRoute(session, options);
    ASSERT_TRUE(result.found) << result.message;
    EXPECT_EQ(result.endMap, 1);
    EXPECT_FALSE(result.deathCells.empty());  // the pit and the stalagmite took branches

    // The search leaves the game where it started.
    EXPECT_EQ(level.getCurrentMap(), 0);
    EXPECT_EQ(session.frameNumber(), 0);
    for (unsigned keys : result.frames) session.frame(keys, false);
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_EQ(session.tracker().deaths, 0);
    EXPECT_EQ(session.tracker().mapsEntered, (std::vector<int>{0, 1}));
}

TEST_F(RouteSearch, GivesUpBeforeAnExitBehindAWallAndSaysWhereItGotTo) {
    start("walled", {
        "#..............#",
        "#..........#...#",
        "#..........#...#",
        "#..........#...#",
        "#..........#...#",
        "#..........#...#",
        "#@.........#.>.#",
        "################",
    });
    SearchOptions options;
    options.beamWidth = 20;
    options.patience = 20;
    const SearchResult result = replay::searchRoute(session, options);
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.message.empty());
    EXPECT_GE(result.bestX, 9 * 16);  // pressed against the wall
    EXPECT_LT(result.bestX, 11 * 16);
    EXPECT_EQ(level.getCurrentMap(), 0);
}

TEST_F(RouteSearch, DistancesFollowFreeCellsAndClimbingCostsMore) {
    start("field", {
        "#######",
        "#.....#",
        "#.###.#",
        "#@#>..#",
        "#######",
    });
    DistanceField field;
    field.build();
    struct Probe {
        int column, row;
        double distance;
    };
    // The hero's way from (1,3) climbs the left side (24 a cell), runs along the top and drops
    // down the right side (16 a cell) to the exit at (3,3).
    const std::vector<Probe> probes = {
        {3, 3, 0},   {4, 3, 16},  {5, 3, 32},  {5, 2, 48}, {5, 1, 64},
        {1, 1, 128}, {1, 2, 152}, {1, 3, 176},
        {2, 3, 0 + 16},  // a wall: its nearest free neighbour's distance and a bit more
    };
    for (const Probe& p : probes)
        EXPECT_DOUBLE_EQ(field.cell(p.column, p.row), p.distance) << p.column << "," << p.row;
    EXPECT_DOUBLE_EQ(field.at(3 * 16 + 8, 3 * 16 + 8), 0.0);
    EXPECT_DOUBLE_EQ(field.at(3 * 16 + 16, 3 * 16 + 8), 8.0);  // halfway to the next cell
}

}  // namespace
