#include "app/Globals.h"
#include "core/KeyScript.h"
#include "objects/Orbo.h"
#include "world/MapPack.h"
#include "world/RunFile.h"
#include "world/RunTime.h"
#include "world/SaveFile.h"

#include "Flow.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The hero at the left, a step to jump over and the exit at the right on a stone floor, one
// screen; `gap` opens the floor under columns 4 and 5 (walked into, it is a death). Above, out
// of the hero's way, three whirlwinds in a stone box turn at random: where they are at the end
// depends on every random draw of the run.
std::string stepMap(bool gap = false, int stepColumn = 8) {
    std::string text;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            int code = 0;
            if (row == 4 && column >= 2 && column <= 16) code = 6;
            if ((row == 2 || row == 3) && (column == 2 || column == 16)) code = 6;
            if (row == 2 && (column == 5 || column == 9 || column == 13)) code = 36;
            if (row >= 13 && !(gap && (column == 4 || column == 5))) code = 6;
            if (row == 12 && column == 1) code = 1;
            if (row == 12 && column == stepColumn) code = 6;
            if ((row == 11 || row == 12) && column == 17) code = 19;
            text += (code < 10 ? "0" : "") + std::to_string(code) + " ";
        }
        text += "\n";
    }
    return text;
}

constexpr int MostFrames = 600;

// The program-wide records as a fresh process has them, for the next game of the same test.
void forgetGame() {
    level.clear();
    dialogBox.clear();
    sound.freeAll();
    music.freeAll();
    setSaving(true);
}

// One attempt as the player plays it: `idle` frames without keys (on the pause menu and back
// when `pause`), then Right and Space held until the map's run finishes; the frames it took.
int attempt(test::RunningGame& run, int idle, bool pause) {
    for (int i = 0; i < idle; ++i) run.frame();
    if (pause) {
        run.tap(SDLK_ESCAPE);
        EXPECT_EQ(game.state, Pause);
        run.frame();
        run.tap(SDLK_RETURN);  // "Continue"
        EXPECT_EQ(game.state, Play);
    }
    const std::string before = level.getLastFinish();
    const long finishes = level.getEntryCount();
    for (int frame = 1; frame <= MostFrames; ++frame) {
        run.frame({SDLK_RIGHT, SDLK_SPACE});
        if (level.getRunFrames() == 0 && level.getEntryCount() != finishes &&
            level.getLastFinish() != before)
            return frame;
    }
    return -1;
}

struct Replayed {
    int status = -1;
    std::string outcome;
    std::string finish;  // the level's last finish, as told
    int frames = 0;      // frames until the loop stopped
};

// Watches `runPath` on `mapPath` in a fresh game, frame by frame as the program would.
Replayed watch(const std::string& runPath, const std::string& mapPath) {
    Replayed result;
    RunFile run;
    std::string error;
    if (!RunFile::read(runPath, run, error)) {
        result.outcome = error;
        return result;
    }
    test::RunningGame game2;
    MapPack pack;
    // As the program does: a map's run in its place, any other map as --map plays it.
    if (!mapPath.empty() && !(run.wholeGame ? pack.addPlayedFile(mapPath, "", error)
                                            : pack.addPlayedFileAt(mapPath, run.place, error))) {
        result.outcome = error;
        return result;
    }
    game2.app.usePack(pack);
    if (!game2.app.replayRun(run, error)) {
        result.outcome = error;
        return result;
    }
    while (game.running && result.frames < 100000) {
        game2.frame();
        ++result.frames;
    }
    result.status = game2.app.getReplayStatus();
    result.outcome = game2.app.getReplayOutcome();
    result.finish = level.getLastFinish();
    game.running = true;
    return result;
}

TEST(Run, AttemptsAtAMapAreRecordedTheFastestKeptAndReplayedToTheSameFrame) {
    test::OwnWorkingDir dir("run-map");
    test::writeFile("mine.map", stepMap());
    std::vector<int> frames;
    std::string keptFinish;
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("best.run", error)) << error;
        // Slow, fastest (with a visit to the pause menu, which is no time of play), medium.
        frames.push_back(attempt(run, 30, false));
        frames.push_back(attempt(run, 0, true));
        keptFinish = level.getLastFinish();
        frames.push_back(attempt(run, 10, false));
        for (int f : frames) ASSERT_GT(f, 0);
        ASSERT_TRUE(run.app.getRecorder()->hasKept());
    }
    forgetGame();
    RunFile kept;
    std::string error;
    ASSERT_TRUE(RunFile::read("best.run", kept, error)) << error;
    // The Escape's two frames are play too: the pause menu comes with its release.
    EXPECT_EQ(kept.playFrames, frames[1] + 2);
    EXPECT_EQ(kept.deaths, 0);
    EXPECT_EQ(kept.mapName, "mine.map");
    EXPECT_EQ(kept.place, MapPack::indexOfArea("cave"));
    // Its keys: the pause menu's frames as well as the crossing's.
    EXPECT_GT(kept.frames.size(), static_cast<std::size_t>(frames[1]));
    EXPECT_FALSE(fileExists("best.run.part"));

    const Replayed seen = watch("best.run", "mine.map");
    EXPECT_EQ(seen.status, 0) << seen.outcome;
    EXPECT_EQ(seen.outcome, "replayed " + kept.describe());
    // The same finish, told the same way; then the time stays on screen a while.
    EXPECT_EQ(seen.finish.substr(seen.finish.find(" finished")),
              keptFinish.substr(keptFinish.find(" finished")));
    EXPECT_EQ(seen.frames, static_cast<int>(kept.frames.size()) + App::ReplayTailFrames);
    // Watching wrote no save.
    EXPECT_FALSE(fileExists("save.sav"));
    forgetGame();
}

// Deaths are part of a run: walked into the gap the hero dies, and the run goes on.
TEST(Run, ARunWithDeathsReplaysWithTheSameDeaths) {
    test::OwnWorkingDir dir("run-deaths");
    test::writeFile("gap.map", stepMap(true));
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("gap.map", "desert", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("gap.run", error)) << error;
        int frame = 0;
        while (level.getRunDeaths() == 0 && frame++ < MostFrames) run.frame({SDLK_RIGHT});
        ASSERT_EQ(level.getRunDeaths(), 1);
        ASSERT_GT(attempt(run, 5, false), 0);
    }
    forgetGame();
    RunFile kept;
    std::string error;
    ASSERT_TRUE(RunFile::read("gap.run", kept, error)) << error;
    EXPECT_EQ(kept.deaths, 1);
    const Replayed seen = watch("gap.run", "gap.map");
    EXPECT_EQ(seen.status, 0) << seen.outcome;
    EXPECT_NE(seen.outcome.find(", 1 death"), std::string::npos) << seen.outcome;
    forgetGame();
}

// The whole game from "New" to the credits. The ending is brought on by the test at the same
// frame in both games (the last line of the script shown), so the run is a short one.
TEST(Run, AWholeGameIsRecordedFromNewToTheCreditsAndReplayed) {
    test::OwnWorkingDir dir("run-game");
    constexpr int EndingLine = 34;
    constexpr int EndingFrame = 120;  // frames after "New"
    long recordedFrames = 0;
    {
        test::RunningGame run;
        std::string error;
        run.app.usePack(MapPack());
        ASSERT_TRUE(run.app.recordRuns("game.run", error)) << error;
        game.state = Title;
        run.tap(SDLK_RETURN);  // "New"
        ASSERT_EQ(game.state, Story);
        int frame = 0;
        while (game.state != Credits && frame < 2000) {
            ++frame;
            if (frame == EndingFrame) dialogBox.show(EndingLine, true, false);
            // Space through the story, then right and jumps; Space also closes the ending's line.
            run.frame(frame % 8 < 4 ? std::initializer_list<int>{SDLK_RIGHT, SDLK_SPACE}
                                    : std::initializer_list<int>{SDLK_RIGHT});
        }
        ASSERT_EQ(game.state, Credits);
        recordedFrames = frame;
        ASSERT_TRUE(run.app.getRecorder()->hasKept());
    }
    forgetGame();
    RunFile kept;
    std::string error;
    ASSERT_TRUE(RunFile::read("game.run", kept, error)) << error;
    EXPECT_TRUE(kept.wholeGame);
    EXPECT_EQ(static_cast<long>(kept.frames.size()), recordedFrames);

    test::RunningGame replay;
    replay.app.usePack(MapPack());
    ASSERT_TRUE(replay.app.replayRun(kept, error)) << error;
    int frame = 0;
    while (game.running && frame < 5000) {
        ++frame;
        if (frame == EndingFrame) dialogBox.show(EndingLine, true, false);
        replay.frame();
    }
    EXPECT_EQ(replay.app.getReplayStatus(), 0) << replay.app.getReplayOutcome();
    EXPECT_EQ(replay.app.getReplayOutcome(), "replayed " + kept.describe());
    game.running = true;
}

// Two games from "New" in one sitting: the second's time is its own. Shorter than the first,
// it is the one kept, with the frames of its own play.
TEST(Run, ASecondGameFromNewCountsOnlyItsOwnTime) {
    test::OwnWorkingDir dir("run-two-games");
    constexpr int EndingLine = 34;
    struct Game {
        int endingFrame;  // frames after "New"
        int frames = 0;   // as recorded
    } games[] = {{200}, {120}};
    test::RunningGame run;
    std::string error;
    run.app.usePack(MapPack());
    ASSERT_TRUE(run.app.recordRuns("game.run", error)) << error;
    game.state = Title;
    for (Game& g : games) {
        ASSERT_EQ(game.state, Title);
        run.tap(SDLK_RETURN);  // "New"
        ASSERT_EQ(game.state, Story);
        int frame = 0;
        while (game.state != Credits && frame < 2000) {
            ++frame;
            if (frame == g.endingFrame) dialogBox.show(EndingLine, true, false);
            run.frame(frame % 8 < 4 ? std::initializer_list<int>{SDLK_RIGHT, SDLK_SPACE}
                                    : std::initializer_list<int>{SDLK_RIGHT});
        }
        ASSERT_EQ(game.state, Credits);
        g.frames = frame;
        for (int i = 0; i < 4 && game.state == Credits; ++i) run.tap(SDLK_SPACE);  // back to the title
    }
    RunFile kept;
    ASSERT_TRUE(RunFile::read("game.run", kept, error)) << error;
    EXPECT_TRUE(kept.wholeGame);
    EXPECT_EQ(static_cast<long>(kept.frames.size()), games[1].frames);
    EXPECT_LE(kept.playFrames, games[1].frames);
    forgetGame();
}

// A run is watched only on the map it was made on, by a game that reads its format; every
// refusal says why.
TEST(Run, RunsOfOtherMapsDamagedOrNewerAreRefusedWithTheReason) {
    test::OwnWorkingDir dir("run-refused");
    test::writeFile("mine.map", stepMap());
    test::writeFile("other.map", stepMap(false, 9));  // one step moved along
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("mine.run", error)) << error;
        ASSERT_GT(attempt(run, 0, false), 0);
    }
    forgetGame();
    const std::string good = test::readFile("mine.run");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::size_t frameCount = good.find("frames ");
    struct Case {
        const char* name;
        std::string content;  // empty: no such file
        const char* map;
        const char* reason;
    } cases[] = {
        {"other map", good, "other.map", "the run was recorded on another version of mine.map"},
        {"missing file", "", "mine.map", "case.run: no such run file"},
        {"newer format", replaced("rondivale-run 1", "rondivale-run 2"), "mine.map",
         "case.run: made by a newer Rondivale (run format 2; this game reads format 1"},
        {"not a run", stepMap(), "mine.map", "case.run: not a run of Rondivale"},
        {"cut short", good.substr(0, good.size() - 8), "mine.map", "case.run"},
        {"unknown key", replaced("hold RIGHT SPACE", "hold RIGHT SPICE"), "mine.map",
         "unknown key SPICE"},
        {"frame count", good.substr(0, frameCount) + "frames x" + good.substr(good.find('\n', frameCount)),
         "mine.map", "case.run:9: \"frames N\" expected"},
        {"whole game without its maps", replaced("map 3 mine.map", "game"), "mine.map",
         "a run of the whole game is watched without --map"},
    };
    for (const Case& c : cases) {
        std::remove("case.run");
        if (!c.content.empty()) test::writeFile("case.run", c.content);
        const Replayed seen = watch("case.run", c.map);
        EXPECT_EQ(seen.status, -1) << c.name;
        EXPECT_NE(seen.outcome.find(c.reason), std::string::npos) << c.name << ": " << seen.outcome;
        forgetGame();
    }
    std::remove("case.run");
}

// --record never writes over a file that is no run of this map: a typing slip such as
// "--record mine.map" must not destroy the map, nor may a new attempt replace the best run of
// another version of the map (its fingerprint differs), however fast it is.
TEST(Run, RecordingRefusesAFileThatIsNoRunOfTheMap) {
    test::OwnWorkingDir dir("run-overwrite");
    // The best run of mine.map as it was before its step moved along: a slow one.
    test::writeFile("mine.map", stepMap(false, 9));
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("older.run", error)) << error;
        ASSERT_GT(attempt(run, 60, false), 0);
    }
    forgetGame();
    const std::string older = test::readFile("older.run");
    test::writeFile("mine.map", stepMap());
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        const char* reason;
    } cases[] = {
        {"the map itself", "mine.map", stepMap(), "mine.map exists and is no run this game can add to"},
        {"a run of another version of the map", "older.run", older,
         "older.run holds a run of mine.map with other maps: record into another file"},
    };
    for (const Case& c : cases) {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        EXPECT_FALSE(run.app.recordRuns(c.file, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A quick attempt, as the player would make one had the game gone on.
        EXPECT_GT(attempt(run, 5, false), 0) << c.name;
        EXPECT_EQ(test::readFile(c.file), c.content) << c.name;
        forgetGame();
    }
}

// Two attempts equally fast: the one recorded first stays, its keys and seed as they were.
TEST(Run, AnAttemptAsFastAsTheKeptRunLeavesItThere) {
    test::OwnWorkingDir dir("run-tie");
    test::writeFile("mine.map", stepMap());
    test::RunningGame run;
    MapPack pack;
    std::string error;
    ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
    run.app.usePack(pack);
    ASSERT_TRUE(run.app.recordRuns("best.run", error)) << error;
    // Five frames without keys, then Right and Space held to the exit: the frames it took.
    auto cross = [&run] {
        for (int i = 0; i < 5; ++i) run.frame();
        const long entries = level.getEntryCount();
        for (int frame = 1; frame <= MostFrames; ++frame) {
            run.frame({SDLK_RIGHT, SDLK_SPACE});
            if (level.getEntryCount() != entries) return frame;
        }
        return -1;
    };
    const int first = cross();
    ASSERT_GT(first, 0);
    const std::string kept = test::readFile("best.run");
    const std::string firstFinish = level.getLastFinish();
    ASSERT_EQ(cross(), first);
    ASSERT_EQ(level.getLastFinish(), firstFinish);  // the same time, told the same way
    EXPECT_EQ(test::readFile("best.run"), kept);
    forgetGame();
}

// Each attempt counts its own deaths: an attempt without one after an attempt with one is kept
// with none. The map's name has spaces in it, and the run file keeps it whole.
TEST(Run, EachAttemptCountsItsOwnDeathsAndKeepsTheMapsWholeName) {
    test::OwnWorkingDir dir("run-attempt-deaths");
    const std::string name = "the gap  in the floor.map";
    test::writeFile(name, stepMap(true));
    std::string secondFinish;
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile(name, "", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("gap.run", error)) << error;
        // The first attempt walks into the gap, then jumps it.
        int frame = 0;
        while (level.getRunDeaths() == 0 && frame++ < MostFrames) run.frame({SDLK_RIGHT});
        ASSERT_EQ(level.getRunDeaths(), 1);
        ASSERT_GT(attempt(run, 5, false), 0);
        EXPECT_NE(level.getLastFinish().find(", 1 death"), std::string::npos) << level.getLastFinish();
        // The second jumps it at once.
        ASSERT_GT(attempt(run, 5, false), 0);
        secondFinish = level.getLastFinish();
        EXPECT_NE(secondFinish.find(", 0 deaths"), std::string::npos) << secondFinish;
    }
    forgetGame();
    RunFile kept;
    std::string error;
    ASSERT_TRUE(RunFile::read("gap.run", kept, error)) << error;
    EXPECT_EQ(kept.deaths, 0);
    EXPECT_EQ(kept.mapName, name);
    EXPECT_EQ(secondFinish, name + " finished in " + describeRun(kept.playFrames, 0));
    const Replayed seen = watch("gap.run", name);
    EXPECT_EQ(seen.status, 0) << seen.outcome;
    EXPECT_EQ(seen.outcome, "replayed " + kept.describe());
    EXPECT_NE(seen.outcome.find(name + " in "), std::string::npos) << seen.outcome;
    forgetGame();
}

// A run whose exit comes in the same frame with the same deaths but whose level ended otherwise
// (the whirlwinds elsewhere) went differently, as does one whose time or deaths differ.
TEST(Run, ARunThatEndsDifferentlyIsToldSo) {
    test::OwnWorkingDir dir("run-differently");
    test::writeFile("mine.map", stepMap());
    {
        test::RunningGame run;
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile("mine.map", "", error)) << error;
        run.app.usePack(pack);
        ASSERT_TRUE(run.app.recordRuns("mine.run", error)) << error;
        ASSERT_GT(attempt(run, 0, false), 0);
    }
    forgetGame();
    const std::string good = test::readFile("mine.run");
    RunFile kept;
    std::string error;
    ASSERT_TRUE(RunFile::read("mine.run", kept, error)) << error;
    auto line = [&](const std::string& key, const std::string& value) {
        std::string text = good;
        const std::size_t at = text.find("\n" + key + " ") + 1;
        text.replace(at, text.find('\n', at) - at, key + " " + value);
        return text;
    };
    const std::string time = std::to_string(kept.playFrames);
    struct Case {
        const char* name;
        std::string content;
        const char* told;
    } cases[] = {
        {"another seed", line("seed", std::to_string(kept.seed + 1)), ", 0 deaths, elsewhere)"},
        {"another end", line("end", "0123456789abcdef"), ", 0 deaths, elsewhere)"},
        {"a later exit", line("time", std::to_string(kept.playFrames + 1) + " 0"), ", 0 deaths)"},
        {"a death", line("time", time + " 1"), ", 0 deaths)"},
    };
    for (const Case& c : cases) {
        test::writeFile("case.run", c.content);
        const Replayed seen = watch("case.run", "mine.map");
        EXPECT_EQ(seen.status, 3) << c.name << ": " << seen.outcome;
        EXPECT_NE(seen.outcome.find("the run went differently: the exit was reached in frame"),
                  std::string::npos) << c.name << ": " << seen.outcome;
        EXPECT_NE(seen.outcome.find(c.told), std::string::npos) << c.name << ": " << seen.outcome;
        forgetGame();
    }
    std::remove("case.run");
}

TEST(Run, KeyMasksCarryTheKeyboardThePadsButtonsAndTheSticksDirection) {
    std::vector<Uint8> keyboard(SDLK_LAST, 0);
    keyboard[SDLK_RIGHT] = 1;
    keyboard[SDLK_ESCAPE] = 1;
    PadState pad;
    pad.buttons = (1u << PadStart) | (1u << PadA);
    pad.stickX = -20000;                // left, past the dead zone
    pad.stickY = StickDeadZone;         // not past it
    const unsigned mask = replay::keyMaskOf(keyboard.data(), SDLK_LAST, pad);
    EXPECT_EQ(replay::keyNames(mask), "RIGHT ESCAPE PAD-A PAD-START STICK-LEFT");
    std::vector<Uint8> back(SDLK_LAST, 0);
    PadState padBack;
    replay::holdKeyMask(mask, back.data(), SDLK_LAST, padBack);
    EXPECT_EQ(back, keyboard);
    EXPECT_EQ(padBack.buttons, pad.buttons);
    EXPECT_LT(padBack.stickX, -StickDeadZone);
    EXPECT_EQ(padBack.stickY, 0);
    // And as the run file writes them.
    const replay::Script read = replay::parseScript("hold " + replay::keyNames(mask) + " 3");
    ASSERT_TRUE(read.errors.empty());
    EXPECT_EQ(read.commands.at(0).keys, mask);
}

}  // namespace
