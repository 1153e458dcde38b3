#include "app/App.h"
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "objects/Orbo.h"
#include "world/MapPack.h"
#include "world/SaveFile.h"

#include "Flow.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <map>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A map a player might make: the hero at the left, a step to jump over, the invisible exit at
// the right, all on a stone floor; 20 x 15 cells, one screen.
std::string stepMap() {
    std::string text;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            int code = 0;
            if (row >= 13) code = 6;
            if (row == 12 && column == 1) code = 1;
            if (row == 12 && column == 8) code = 6;
            if ((row == 11 || row == 12) && column == 17) code = 19;
            text += (code < 10 ? "0" : "") + std::to_string(code) + " ";
        }
        text += "\n";
    }
    return text;
}

constexpr int MostFrames = 300;  // the crossing takes about 80

// Holds Right and Space (the hero jumps whenever he lands) until the level's map or its run
// changes; the frames it took.
template <typename Done>
int crossRight(test::RunningGame& run, Done done) {
    for (int frame = 1; frame <= MostFrames; ++frame) {
        run.frame({SDLK_RIGHT, SDLK_SPACE});
        if (done()) return frame;
    }
    return -1;
}

TEST(PlayMap, AMapPlayedOnItsOwnIsCrossedToItsExitTimedAndPlayedAgain) {
    test::OwnWorkingDir dir("playmap-own");
    test::writeFile("mine.map", stepMap());
    test::RunningGame run;
    MapPack pack;
    std::string error;
    ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
    run.app.usePack(pack);

    // Straight into play, in the cave stand-in's place, on the player's grid.
    EXPECT_EQ(game.state, Play);
    EXPECT_EQ(level.getCurrentMap(), MapPack::indexOfArea("cave"));
    EXPECT_EQ(level.getWidth(), 20 * 16);
    EXPECT_EQ(level.getHeight(), 15 * 16);
    ASSERT_NE(level.getPlayer(), nullptr);
    const int startX = level.getPlayer()->x;
    EXPECT_EQ(startX, 16);

    long furthest = 0;
    const int frames = crossRight(run, [&] {
        if (level.getPlayer()) furthest = std::max<long>(furthest, level.getPlayer()->x);
        return !level.getLastFinish().empty();
    });
    ASSERT_GT(frames, 0) << "the hero got to x " << furthest;
    EXPECT_EQ(level.getLastFinish().rfind("mine.map finished in 0:0", 0), 0u) << level.getLastFinish();
    EXPECT_NE(level.getLastFinish().find("(" + std::to_string(frames) + " frames), 0 deaths"),
              std::string::npos)
        << level.getLastFinish();
    // Again from the start, on the same map, with a new run.
    EXPECT_EQ(level.getCurrentMap(), MapPack::indexOfArea("cave"));
    ASSERT_NE(level.getPlayer(), nullptr);
    // (the rest of that frame's update has moved him one step already)
    EXPECT_LE(level.getPlayer()->x, startX + 4);
    EXPECT_EQ(level.getRunFrames(), 0);
    // The player's saved game is not touched by a map tried out, not even by the pause menu's
    // Save.
    saveGame();
    EXPECT_FALSE(fileExists("save.sav"));
    run.app.getResources();  // keeps the app alive to here
}

// The run goes on through deaths, and counts them: here the hero stands over a gap in the floor
// and falls out of the level at once, again after each restart.
TEST(PlayMap, DeathsOnAMapPlayedOnItsOwnAreCountedInTheRun) {
    test::OwnWorkingDir dir("playmap-deaths");
    std::string map = stepMap();
    map.replace(13 * 61 + 3, 2, "00");  // rows are 61 characters: the floor under the hero
    map.replace(14 * 61 + 3, 2, "00");
    test::writeFile("pit.map", map);
    test::RunningGame run;
    MapPack pack;
    std::string error;
    ASSERT_TRUE(pack.addPlayedFile("pit.map", "desert", error)) << error;
    run.app.usePack(pack);
    EXPECT_EQ(level.getCurrentMap(), MapPack::indexOfArea("desert"));
    int frames = 0;
    while (level.getRunDeaths() < 2 && frames < MostFrames) {
        run.frame();
        ++frames;
    }
    EXPECT_EQ(level.getRunDeaths(), 2);
    EXPECT_EQ(level.getRunFrames(), frames);  // one run since the map started, deaths and all
}

// Back on the title from a map played on its own, "New" and "Load" play the game's own maps
// (the folder's, with --maps) and the journey is saved again: the player's map is no longer
// in the cave's place nor played again at its exit.
TEST(PlayMap, TheTitleAfterAMapPlayedOnItsOwnPlaysTheGamesOwnMaps) {
    struct Case {
        const char* name;
        int leaveKey;   // on the pause menu: Escape, or Return on "Quit"
        bool load;      // "Load" a save of cave3 instead of "New"
    } cases[] = {
        {"Escape, New", SDLK_ESCAPE, false},
        {"Quit, Load", SDLK_RETURN, true},
    };
    const int cave = MapPack::indexOfArea("cave");
    for (const Case& c : cases) {
        test::OwnWorkingDir dir("playmap-title");
        test::writeFile("mine.map", stepMap());
        std::remove("save.sav");
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        run.tap(SDLK_ESCAPE);
        ASSERT_EQ(game.state, Pause) << c.name;
        if (c.leaveKey == SDLK_RETURN) run.app.getResources()->getPauseMenu()->select(PauseMenu::Quit);
        run.tap(c.leaveKey);
        ASSERT_EQ(game.state, Title) << c.name;
        if (c.load) {
            test::writeFile("save.sav", std::to_string(cave));
            run.app.getResources()->getTitleMenu()->select(TitleMenu::Load);
            run.tap(SDLK_RETURN);
            ASSERT_EQ(game.state, Play) << c.name;
        } else {
            run.tap(SDLK_RETURN);
            ASSERT_EQ(game.state, Story) << c.name;
            for (int page = 0; page < 20 && game.state == Story; ++page) run.tap(SDLK_SPACE);
            ASSERT_EQ(game.state, Play) << c.name;
            EXPECT_EQ(level.getCurrentMap(), 0) << c.name;
            level.loadMap(cave);
        }
        EXPECT_EQ(level.getCurrentMap(), cave) << c.name;
        EXPECT_EQ(level.getWidth(), MapFile::read(level.getMapPath(cave)).columns * 16) << c.name;
        EXPECT_EQ(level.getRepeatedMap(), -1) << c.name;
        level.nextMap();  // as its exit does: the game goes on, and is saved
        EXPECT_EQ(level.getCurrentMap(), cave + 1) << c.name;
        EXPECT_EQ(test::readFile("save.sav"), std::to_string(cave + 1)) << c.name;
        level.clear();
        dialogBox.clear();
        sound.freeAll();
        music.freeAll();
    }
}

TEST(PlayMap, AMapPackPlaysItsMapsInTheGamesPlaceAndGoesOn) {
    test::OwnWorkingDir dir("playmap-pack");
    ASSERT_EQ(mkdir("pack", 0755), 0);
    test::writeFile("pack/cave3.map", stepMap());
    test::RunningGame run;
    MapPack pack;
    std::string error;
    std::ostringstream warnings;
    ASSERT_TRUE(pack.addFolder("pack", error, warnings)) << error;
    run.app.usePack(pack);
    // The game starts as always.
    EXPECT_EQ(game.state, Splash);

    game.state = Play;
    level.loadMap(2);
    const int caveTwoWidth = level.getWidth();
    level.nextMap();  // as cave2's exit does
    EXPECT_EQ(level.getCurrentMap(), 3);
    EXPECT_EQ(level.getWidth(), 20 * 16);
    EXPECT_NE(caveTwoWidth, 20 * 16);
    const int frames = crossRight(run, [] { return level.getCurrentMap() == 4; });
    ASSERT_GT(frames, 0);
    // The game's own cave4 follows, and the journey is saved as always.
    EXPECT_EQ(level.getWidth(), MapFile::read("res/maps/cave4.map").columns * 16);
    EXPECT_EQ(test::readFile("save.sav"), "4");
    EXPECT_TRUE(level.getLastFinish().empty());
}

// A map of the given width in cells, 15 rows: the hero on a floor, the invisible exit at the
// right. Each map of a pack has a width of its own, so the map in a place tells whose it is.
std::string mapOfWidth(int columns) {
    std::string text;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < columns; ++column) {
            int code = 0;
            if (row >= 13) code = 6;
            if (row == 12 && column == 1) code = 1;
            if ((row == 11 || row == 12) && column == columns - 2) code = 19;
            text += (code < 10 ? "0" : "") + std::to_string(code) + " ";
        }
        text += "\n";
    }
    return text;
}

// A pack of several maps, with and without a map played on its own, named or in each area,
// through the command line as the program reads it, started from another folder than the
// game's (relative paths are the player's). Every map of the pack takes its place, the map
// played on its own takes the place of its name or area over the pack's, and the others stay
// the game's own.
struct PackCase {
    const char* name;
    std::vector<std::string> words;  // after --maps pack
    int played;                      // the map played at once, or -1 for the whole game
};

class PlayMapPack : public ::testing::TestWithParam<PackCase> {};

TEST_P(PlayMapPack, EveryMapTakesItsPlace) {
    const PackCase& c = GetParam();
    // The player's folder, where they typed the command, and the game's own, where it runs.
    const std::string start = test::scratchDir("pack-start");
    test::OwnWorkingDir gameFolder("pack-game");
    const std::map<int, int> packWidths = {{0, 21}, {1, 22}, {3, 23}, {8, 24}, {13, 25}, {17, 26}};
    ASSERT_EQ(mkdir((start + "/pack").c_str(), 0755), 0);
    for (const auto& [index, width] : packWidths)
        test::writeFile(start + "/pack/" + MapPack::mapNames()[index] + ".map", mapOfWidth(width));
    const int ownWidth = 30;
    test::writeFile(start + "/mine.map", mapOfWidth(ownWidth));
    test::writeFile(start + "/cave1.map", mapOfWidth(ownWidth));

    std::vector<std::string> words = {"rondivale", "--maps", "pack"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    GameOptions options;
    std::ostringstream out, err;
    ASSERT_FALSE(options.parse(static_cast<int>(words.size()), argv.data(), out, err)) << err.str();
    options.resolveAgainst(start);

    level.clear();
    test::RunningGame run;
    MapPack pack;
    std::string error;
    std::ostringstream warnings;
    ASSERT_TRUE(pack.addFolder(options.mapsFolder, error, warnings)) << error;
    if (!options.mapFile.empty()) {
        ASSERT_TRUE(pack.addPlayedFile(options.mapFile, options.area, error)) << error;
    }
    run.app.usePack(pack);

    // Straight into play on the map played on its own, or the logos of the whole game.
    EXPECT_EQ(game.state, c.played >= 0 ? Play : Splash);
    if (c.played >= 0) {
        EXPECT_EQ(level.getCurrentMap(), c.played);
        EXPECT_EQ(level.getWidth(), ownWidth * 16);
        ASSERT_NE(level.getPlayer(), nullptr);
        EXPECT_EQ(level.getPlayer()->x, 16);
        EXPECT_EQ(level.getRepeatedMap(), c.played);
    } else {
        EXPECT_EQ(level.getRepeatedMap(), -1);
    }
    for (int index = 0; index < static_cast<int>(MapPack::mapNames().size()); ++index) {
        const std::string name = MapPack::mapNames()[index];
        int want = MapFile::read("res/maps/" + name + ".map").columns;
        if (packWidths.count(index)) want = packWidths.at(index);
        if (index == c.played) want = ownWidth;
        level.loadMap(index);
        EXPECT_EQ(level.getWidth(), want * 16) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PlayMapPack,
    ::testing::Values(PackCase{"packAlone", {}, -1},
                      PackCase{"namedMap", {"--map", "cave1.map"}, 1},
                      PackCase{"otherMapInTheCave", {"--map", "mine.map"}, 3},
                      PackCase{"inTheVillage", {"--map", "mine.map", "--area", "village"}, 0},
                      PackCase{"inACave", {"--map", "mine.map", "--area", "cave"}, 3},
                      PackCase{"inADesert", {"--map", "mine.map", "--area", "desert"}, 8},
                      PackCase{"onAMountain", {"--map", "mine.map", "--area", "mountain"}, 14},
                      PackCase{"inTheTown", {"--map=mine.map", "--area=town"}, 17},
                      PackCase{"namedMapInTheDesert", {"--area", "desert", "--map", "cave1.map"}, 8}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

// The web page asks the game about a map the player opened before leaving the game under way:
// the strict reader's own words, or nothing for a map that plays.
TEST(PlayMap, ThePageIsToldWhyAnOpenedMapCannotBePlayed) {
    test::OwnWorkingDir dir("playmap-check");
    test::writeFile("mine.map", stepMap());
    std::string twoHeroes = stepMap();
    twoHeroes.replace(twoHeroes.find("00 "), 3, "01 ");
    test::writeFile("heroes.map", twoHeroes);
    test::writeFile("picture.map", "\x89PNG\r\n");
    struct Case {
        const char* path;
        const char* reason;  // the start of the reason; "" for a map that plays
    } cases[] = {
        {"mine.map", ""},
        {"heroes.map", "heroes.map:13:4: a second hero"},
        {"picture.map", "picture.map:1:"},
        {"missing.map", "missing.map"},
    };
    for (const Case& c : cases) {
        const std::string reason = rondivale_check_map(c.path);
        if (*c.reason == 0) {
            EXPECT_EQ(reason, "") << c.path;
        } else {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.path << ": " << reason;
        }
    }
}

// The installed launcher starts the game in the player's own folder: maps named relative to
// where the player was are found from there.
TEST(PlayMap, RelativeMapPathsAreFoundFromWhereThePlayerStarted) {
    struct Case {
        const char* map;
        const char* maps;
        const char* start;
        const char* wantMap;
        const char* wantMaps;
    } cases[] = {
        {"mine.map", "packs/first", "/home/player/maps", "/home/player/maps/mine.map",
         "/home/player/maps/packs/first"},
        {"mine.map", "", "/home/player", "/home/player/mine.map", ""},
        {"", "packs/first", "/home/player", "", "/home/player/packs/first"},
        {"../mine.map", "./pack", "/home/player/maps", "/home/player/maps/../mine.map",
         "/home/player/maps/./pack"},
        {"/maps/mine.map", "/packs/first", "/home/player", "/maps/mine.map", "/packs/first"},
        {"mine.map", "packs/first", "", "mine.map", "packs/first"},
    };
    for (const Case& c : cases) {
        GameOptions options;
        options.mapFile = c.map;
        options.mapsFolder = c.maps;
        options.resolveAgainst(c.start);
        EXPECT_EQ(options.mapFile, c.wantMap) << c.map << " from " << c.start;
        EXPECT_EQ(options.mapsFolder, c.wantMaps) << c.maps << " from " << c.start;
    }
}

TEST(PlayMap, TheCommandLineTakesTheMapOptionsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> words;
        int status;  // -1: the game starts
        const char* message;
    } cases[] = {
        {{}, -1, ""},
        {{"--map", "a.map"}, -1, ""},
        {{"--map=a.map", "--area", "desert"}, -1, ""},
        {{"--maps", "pack", "--map", "a.map"}, -1, ""},
        {{"--area", "desert"}, 2, "--area goes with --map FILE"},
        {{"a.map"}, 2, "'a.map' is not an option"},
        {{"--map"}, 2, "--map needs a value"},
        {{"--ma", "x"}, 2, "ambiguous option --ma"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"rondivale"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        GameOptions options;
        std::ostringstream out, err;
        const std::optional<int> status =
            options.parse(static_cast<int>(words.size()), argv.data(), out, err);
        EXPECT_EQ(status.value_or(-1), c.status) << words.back();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
