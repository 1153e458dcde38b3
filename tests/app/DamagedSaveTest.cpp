#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

namespace {

const std::string TemporaryName = std::string(SaveFileName) + ".tmp";

// Save files that name no map, each with a way to make it.
struct Damage {
    const char* name;
    std::string content;  // ignored for the directory
    bool directory;
};

const Damage damages[] = {
    {"empty", "", false},
    {"text", "Orbo was here", false},
    {"negative", "-3", false},
    {"one past the last map", "18", false},
    {"beyond int", "99999999999", false},
    {"just beyond int", "2147483648", false},
    {"just below int", "-2147483649", false},
    {"thousands of digits", std::string(5000, '9'), false},
    {"binary", std::string("\xff\xfe\x00\x01\x80", 5), false},
    {"zero byte before a digit", std::string("\0" "5", 2), false},
    {"only a line end", "\n5", false},
    {"a directory", "", true},
};

void makeDamagedSave(const Damage& damage) {
    std::remove(SaveFileName);
    rmdir(SaveFileName);
    if (damage.directory) {
        ASSERT_EQ(mkdir(SaveFileName, 0755), 0);
    } else {
        test::writeFile(SaveFileName, damage.content);
    }
}

class DamagedSave : public ::testing::Test {
protected:
    ~DamagedSave() override {
        rmdir(SaveFileName);
        rmdir(TemporaryName.c_str());
        std::remove(SaveFileName);
    }
    void tap(int key) {
        run.frame({key});
        run.frame();
    }
    // Chooses an entry of the title menu with Return, as the player does.
    void chooseOnTitle(int entry) {
        ASSERT_EQ(game.state, Title);
        run.app.getResources()->getTitleMenu()->select(entry);
        tap(SDLK_RETURN);
    }
    void chooseOnPause(int entry) {
        ASSERT_EQ(game.state, Pause);
        run.app.getResources()->getPauseMenu()->select(entry);
        tap(SDLK_RETURN);
    }
    // From the splash screen to the title, with Return on each logo.
    void toTitle() {
        for (int i = 0; i < 3 && game.state == Splash; ++i) tap(SDLK_RETURN);
        ASSERT_EQ(game.state, Title);
    }

    test::OwnWorkingDir dir{"damaged-save"};
    test::RunningGame run;
};

// "Load" with a save that names no map never starts play: not at the start of a run (no map
// entered yet), not after a game left with Escape (the level emptied), and not after one left
// with "Quit" (the level still holding the map that was played).
TEST_F(DamagedSave, LoadLeavesTheTitleOnScreenWithoutAMap) {
    toTitle();
    const long entriesAtStart = level.getEntryCount();
    enum Before { FreshRun, LeftWithEscape, LeftWithQuit };
    // Every damage at the start of the run first: none of them enters a map.
    for (Before before : {FreshRun, LeftWithEscape, LeftWithQuit}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(testing::Message() << damage.name << ", situation " << before);
            if (before == FreshRun) {
                ASSERT_EQ(level.getEntryCount(), entriesAtStart) << "a map was entered before";
            } else {
                level.loadMap(4);
                game.state = Play;
                tap(SDLK_ESCAPE);
                if (before == LeftWithEscape) {
                    tap(SDLK_ESCAPE);
                    ASSERT_FALSE(level.isLoaded());
                } else {
                    chooseOnPause(PauseMenu::Quit);
                    ASSERT_TRUE(level.isLoaded());
                }
            }
            const bool wasLoaded = level.isLoaded();
            const long entries = level.getEntryCount();
            makeDamagedSave(damage);

            chooseOnTitle(TitleMenu::Load);
            EXPECT_EQ(game.state, Title);
            EXPECT_EQ(level.getEntryCount(), entries) << "a map was entered";
            EXPECT_EQ(level.isLoaded(), wasLoaded);
            for (int i = 0; i < 3; ++i) run.frame();
            EXPECT_EQ(game.state, Title);
            EXPECT_TRUE(game.running);
        }
    }
    // And a sound save still loads after all that.
    makeDamagedSave({"sound", "6", false});
    chooseOnTitle(TitleMenu::Load);
    EXPECT_EQ(game.state, Play);
    EXPECT_EQ(level.getCurrentMap(), 6);
}

// A named pipe in the place of the save opens only once something writes into it, which nothing
// ever does: "Load" must not wait for it. Should the game wait all the same, after a while a
// writer comes and goes again and again until the game has moved on, and the test knows.
TEST_F(DamagedSave, LoadDoesNotWaitOnANamedPipe) {
    toTitle();
    const long entries = level.getEntryCount();
    std::remove(SaveFileName);
    ASSERT_EQ(mkfifo(SaveFileName, 0644), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> waited{false};
    std::thread writer([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            waited = true;
            const int pipe = open(SaveFileName, O_WRONLY | O_NONBLOCK);
            if (pipe >= 0) close(pipe);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    chooseOnTitle(TitleMenu::Load);
    done = true;
    writer.join();
    EXPECT_FALSE(waited) << "the game waited for a writer";
    EXPECT_EQ(game.state, Title);
    EXPECT_EQ(level.getEntryCount(), entries);
    std::remove(SaveFileName);
}

// Places where a save cannot be written even by root, who ignores permission bits: the
// temporary file's name taken by a directory, and save.sav itself a directory. Saving from the
// pause menu and the autosave at a map change both fail without a word, the old state of the
// folder stays, and play goes on.
TEST_F(DamagedSave, SavingWhereNothingCanBeWrittenFailsSilentlyAndPlayGoesOn) {
    enum Obstacle { TemporaryIsADirectory, SaveIsADirectory };
    for (Obstacle obstacle : {TemporaryIsADirectory, SaveIsADirectory}) {
        SCOPED_TRACE(obstacle == TemporaryIsADirectory ? "save.sav.tmp is a directory"
                                                       : "save.sav is a directory");
        std::remove(SaveFileName);
        rmdir(SaveFileName);
        rmdir(TemporaryName.c_str());
        if (obstacle == TemporaryIsADirectory) {
            test::writeFile(SaveFileName, "3");
            ASSERT_EQ(mkdir(TemporaryName.c_str(), 0755), 0);
        } else {
            ASSERT_EQ(mkdir(SaveFileName, 0755), 0);
        }
        autosave = true;
        level.loadMap(4);
        game.state = Play;

        CaptureStdout();
        CaptureStderr();
        tap(SDLK_ESCAPE);
        chooseOnPause(PauseMenu::SaveEntry);
        const bool pausedAfterSave = game.state == Pause;
        chooseOnPause(PauseMenu::Continue);
        const bool playingAgain = game.state == Play;
        level.nextMap();  // as an exit does, with the autosave
        for (int i = 0; i < 10; ++i) run.frame();
        const std::string out = GetCapturedStdout();
        const std::string err = GetCapturedStderr();

        EXPECT_TRUE(pausedAfterSave);
        EXPECT_TRUE(playingAgain);
        EXPECT_EQ(game.state, Play);
        EXPECT_EQ(level.getCurrentMap(), 5);
        EXPECT_TRUE(level.isLoaded());
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
        struct stat info;
        if (obstacle == TemporaryIsADirectory) {
            EXPECT_EQ(test::readFile(SaveFileName), "3");
            ASSERT_EQ(stat(TemporaryName.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
        } else {
            ASSERT_EQ(stat(SaveFileName, &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_NE(stat(TemporaryName.c_str(), &info), 0) << "a temporary file was left";
        }
    }
}

// The map list of these cases: eighteen maps whose files do not exist, so entering one reads
// no file and loads no picture, and a child process can do it thousands of times a second.
void registerEmptyMaps() {
    level.clear();
    for (int i = 0; i < 18; ++i)
        level.addMap("no-such-map-" + std::to_string(i) + ".map", Background());
}

bool isWholeSave(const std::string& content) {
    if (content.empty() || content.size() > 2) return false;
    for (char c : content)
        if (c < '0' || c > '9') return false;
    const int index = std::atoi(content.c_str());
    return index >= 0 && index <= 17 && std::to_string(index) == content;
}

// A save that cannot be completed (here the disk takes no byte more) must leave the old save
// as it was: it is never emptied before the new one is whole. Nor does it leave its half-written
// temporary file in the player's folder.
TEST(SaveInterrupted, AnIncompleteWriteLeavesTheOldSaveWhole) {
    test::OwnWorkingDir dir("save-incomplete");
    registerEmptyMaps();
    test::writeFile(SaveFileName, "7");
    level.loadMap(2);
    autosave = true;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none = {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        level.nextMap();  // autosaves map 3, which cannot be written
        _exit(level.getCurrentMap() == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not go on";
    EXPECT_EQ(test::readFile(SaveFileName), "7");
    struct stat info;
    EXPECT_NE(stat(TemporaryName.c_str(), &info), 0) << "a temporary file was left";
    level.clear();
}

// The game is killed at any moment while it autosaves again and again: whatever the moment,
// save.sav holds one whole map index afterwards and loads.
TEST(SaveInterrupted, AKillAtAnyMomentOfAutosavingLeavesAWholeSave) {
    test::OwnWorkingDir dir("save-killed");
    registerEmptyMaps();
    test::writeFile(SaveFileName, "0");
    autosave = true;
    std::srand(7);
    for (int round = 0; round < 100; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                level.loadMap(0);
                for (int i = 0; i < 17; ++i) level.nextMap();
            }
        }
        usleep(static_cast<useconds_t>(200 + std::rand() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string content = test::readFile(SaveFileName);
        ASSERT_TRUE(isWholeSave(content)) << "after kill " << round << ": \"" << content << "\"";
    }
    level.loadMap(0);
    EXPECT_TRUE(loadGame());
    level.clear();
}

}  // namespace
