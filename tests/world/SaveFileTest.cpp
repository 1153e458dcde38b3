/*
 * Checks the save file. Saving writes only the current map's index and replaces any older save;
 * loading reads a number from the start of the first line and enters that map only if the index is
 * valid. A save that cannot be written changes nothing and prints nothing. The fixture gives each
 * test its own scratch working directory holding eighteen maps, each with its hero on the first
 * cell.
 */
#include "world/SaveFile.h"

#include "WorldKit.h"
#include "objects/Orbo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// With 18 maps registered, indices 0 to 17 load and 18 is refused.
constexpr int MapCount = 18;
// No loading case expects to enter map 2, so a load that did nothing is told apart from one that
// did.
constexpr int StartMap = 2;  // where each case stands before loading

// The game's eighteen maps, each with a hero, in a scratch working directory.
class SaveFileTest : public ::testing::Test {
protected:
    // The directory is named after the test, so each test starts with fresh files. The cwd member
    // is built before this body runs, so the maps are written inside that directory.
    SaveFileTest()
        : cwd(std::string("save-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        worldkit::registerMaps(MapCount);
        for (int i = 0; i < MapCount; ++i)
            worldkit::writeMap(worldkit::mapPath(i), {"01 00 ", "02 02 "});
    }
    // Clearing the level keeps loaded maps from reaching the next test.
    ~SaveFileTest() override { level.clear(); }

    worldkit::ScratchCwd cwd;
};

// Leading whitespace and a sign are accepted and reading stops at the first non-digit; no digits,
// or a value beyond int range such as 99999999999, gives -1.
TEST(ToInt, ReadsANumberFromTheStartLikeAStreamRead) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},   {" 4", 4},  {"\t\n 8", 8},      {"3abc", 3},       {"12\nmore", 12},
        {"007", 7},   {"-5", -5}, {"+6", 6},          {"2147483647", 2147483647},
        {"abc", -1},  {"", -1},   {"- 3", -1},        {"99999999999", -1}, {"x12", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(toInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(SaveFileTest, LoadingEntersTheMapOnTheFirstLine) {
    const struct {
        const char* content;
        int entered;  // -1: nothing is entered
    } cases[] = {
        {"12\nmore text", 12}, {"12\r\n", 12}, {"3abc", 3}, {" 4", 4},   {"0", 0},
        {"17", 17},            {"abc", -1},    {"", -1},    {"99", -1},  {"-1", -1},
        {"18", -1},            {"\n5", -1},
    };
    for (const auto& c : cases) {
        // Reloading the start map and moving the hero to x 5 makes a real load visible: the hero
        // returns to x 0, while a refused load leaves x at 5.
        level.loadMap(StartMap);
        level.getPlayer()->x = 5;
        test::writeFile(SaveFileName, c.content);
        const bool entered = loadGame();
        const std::string shown = std::string("\"") + c.content + "\"";
        if (c.entered >= 0) {
            EXPECT_TRUE(entered) << shown;
            EXPECT_EQ(level.getCurrentMap(), c.entered) << shown;
            // The map is entered afresh: the hero stands on its cell again.
            ASSERT_NE(level.getPlayer(), nullptr) << shown;
            EXPECT_EQ(level.getPlayer()->x, 0) << shown;
        } else {
            EXPECT_FALSE(entered) << shown;
            EXPECT_EQ(level.getCurrentMap(), StartMap) << shown;
            ASSERT_NE(level.getPlayer(), nullptr) << shown;
            EXPECT_EQ(level.getPlayer()->x, 5) << shown;
        }
    }
}

// Only the start of the first line is looked at, however long the file.
TEST_F(SaveFileTest, AnEndlessSaveFileIsNotReadToItsEnd) {
    level.loadMap(StartMap);
    // The link makes the save an endless run of zero bytes, so loadGame must give up without
    // reading to the end or the test never finishes.
    ASSERT_EQ(symlink("/dev/zero", SaveFileName), 0);
    EXPECT_FALSE(loadGame());
    EXPECT_EQ(level.getCurrentMap(), StartMap);

    std::remove(SaveFileName);
    // A 9 followed by 1 MiB of blanks still loads map 9.
    test::writeFile(SaveFileName, "9" + std::string(1 << 20, ' '));
    EXPECT_TRUE(loadGame());
    EXPECT_EQ(level.getCurrentMap(), 9);
}

TEST_F(SaveFileTest, LoadingWithoutASaveDoesNothing) {
    level.loadMap(StartMap);
    const std::vector<GameObject*> before = level.getObjects();
    EXPECT_FALSE(fileExists(SaveFileName));
    EXPECT_FALSE(loadGame());
    EXPECT_EQ(level.getCurrentMap(), StartMap);
    // Comparing the pointer list shows that no object was replaced or reloaded.
    EXPECT_EQ(level.getObjects(), before);
}

TEST_F(SaveFileTest, SavingWritesTheMapIndexAloneAndReplacesTheOldSave) {
    for (int index : {0, 17, 5}) {
        level.loadMap(index);
        saveGame();
        EXPECT_EQ(test::readFile(SaveFileName), std::to_string(index));
    }
    // Each save replaces the last one, the last content is "5", and no ".tmp" file is left behind.
    EXPECT_FALSE(fileExists(std::string(SaveFileName) + ".tmp"));
    // What is saved loads back.
    level.loadMap(StartMap);
    EXPECT_TRUE(loadGame());
    EXPECT_EQ(level.getCurrentMap(), 5);
}

TEST_F(SaveFileTest, FileExistsOnlyForAFileThatOpens) {
    test::writeFile("present.txt", "x");
    EXPECT_TRUE(fileExists("present.txt"));
    EXPECT_FALSE(fileExists("absent.txt"));
    EXPECT_FALSE(fileExists(""));
}

// Saves where nothing can be written: nothing is reported, the old save (if any) stays, and
// the game goes on.
void expectSilentFailure(const std::string& where, const std::string& oldSave) {
    char original[4096];
    ASSERT_NE(getcwd(original, sizeof original), nullptr);
    // The working directory is changed so that saveGame writes into `where`. It is restored before
    // any EXPECT, but an ASSERT that fails first leaves it changed.
    ASSERT_EQ(chdir(where.c_str()), 0) << where;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    saveGame();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const bool saveExists = fileExists(SaveFileName);
    const std::string content = saveExists ? test::readFile(SaveFileName) : "";
    ASSERT_EQ(chdir(original), 0);
    EXPECT_EQ(out, "") << where;
    EXPECT_EQ(err, "") << where;
    if (oldSave.empty()) {
        EXPECT_FALSE(saveExists) << where;
    } else {
        EXPECT_EQ(content, oldSave) << where;
    }
    // The caller has entered map 5 beforehand, and a failed save must not change it.
    EXPECT_EQ(level.getCurrentMap(), 5);
}

TEST_F(SaveFileTest, ASaveThatCannotBeWrittenFailsSilently) {
    level.loadMap(5);

    const std::string locked = cwd.path() + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    test::writeFile(locked + "/" + SaveFileName, "3");
    // The folder already holds an old save of "3" before it is made read-only, so a failed save
    // must leave that content in place.
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    // Permission bits do not bind a privileged user; the case then cannot be made here.
    const std::string probe = locked + "/probe";
    test::writeFile(probe, "x");
    // If the probe was written, permission bits do not apply to this user, so the case is skipped.
    if (fileExists(probe)) {
        std::remove(probe.c_str());
    } else {
        expectSilentFailure(locked, "3");
    }
    // Write access is restored so the scratch directory can be removed.
    chmod(locked.c_str(), 0755);

    // A file system that takes no new files from anyone.
    expectSilentFailure("/proc", "");

    // A working directory that has been removed.
    const std::string gone = cwd.path() + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    char original[4096];
    ASSERT_NE(getcwd(original, sizeof original), nullptr);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // The process stays inside a directory that no longer exists, so saveGame must return without
    // error and leave the level on map 5.
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    saveGame();
    ASSERT_EQ(chdir(original), 0);
    EXPECT_EQ(level.getCurrentMap(), 5);
}

}  // namespace
