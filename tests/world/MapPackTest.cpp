/*
 * Checks the map pack and the run summary: the fixed list of eighteen map names, a single file
 * played in place of a map chosen by its name or by an area, a folder whose files replace maps by
 * name, and the errors and warnings for bad input, then the frame count shown as game time.
 */
#include "world/MapPack.h"
#include "world/RunTime.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Three rows of three cells whose codes all lie in 00 to 45, so a pack accepts it.
const char* const SmallMap = "00 00 00 \n01 00 19 \n06 06 06 \n";

TEST(MapPack, NamesTheEighteenMapsInTheOrderTheyArePlayed) {
    ASSERT_EQ(MapPack::mapNames().size(), 18u);
    EXPECT_EQ(MapPack::indexOfName("village"), 0);
    EXPECT_EQ(MapPack::indexOfName("cave3"), 3);
    EXPECT_EQ(MapPack::indexOfName("desert1"), 7);
    EXPECT_EQ(MapPack::indexOfName("mountain1"), 12);
    EXPECT_EQ(MapPack::indexOfName("vevevozarid"), 17);
    // Lookups are exact: an unlisted name and a name that differs only in case both give −1.
    EXPECT_EQ(MapPack::indexOfName("cave7"), -1);
    EXPECT_EQ(MapPack::indexOfName("Cave3"), -1);
}

// The file takes the place of the map it is named after; any other name, or --area, takes the
// place of the area's stand-in, whose background and music are the area's.
TEST(MapPack, PlaysAFileInThePlaceOfItsNameOrOfItsArea) {
    const std::string dir = test::scratchDir("mappack-file");
    struct Case {
        const char* file;
        const char* area;
        int index;
    } cases[] = {
        {"cave5.map", "", 5},      {"mountain1.map", "", 12}, {"mine.map", "", 3},
        {"mine.map", "desert", 8}, {"cave5.map", "mountain", 14}, {"mine.map", "village", 0},
        {"mine.map", "town", 17},  {"cave5.txt", "", 5},
    };
    // From the cases: a file named after a map takes that map's index whatever its extension. A
    // given area wins over the name, so cave5.map with mountain gives 14, and an unknown name
    // without an area gives 3.
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        test::writeFile(path, SmallMap);
        MapPack pack;
        std::string error;
        ASSERT_TRUE(pack.addPlayedFile(path, c.area, error)) << error;
        EXPECT_EQ(pack.getPlayedIndex(), c.index) << c.file << " " << c.area;
        EXPECT_EQ(pack.getPlayedPath(), path);
    }
    MapPack pack;
    std::string error;
    // An unknown area fails with a message naming it, and the played index stays −1.
    EXPECT_FALSE(pack.addPlayedFile(dir + "/mine.map", "sky", error));
    EXPECT_NE(error.find("no area 'sky'"), std::string::npos) << error;
    EXPECT_EQ(pack.getPlayedIndex(), -1);
}

TEST(MapPack, TakesAFoldersMapsByNameAndTellsWhatItLeavesOut) {
    const std::string dir = test::scratchDir("mappack-folder");
    test::writeFile(dir + "/cave2.map", SmallMap);
    test::writeFile(dir + "/desert4.map", SmallMap);
    test::writeFile(dir + "/mine.map", SmallMap);
    test::writeFile(dir + "/notes.txt", "not a map");
    MapPack pack;
    std::string error;
    std::ostringstream warnings;
    // mine.map matches no map name, so it is reported as left out, while notes.txt gets no warning
    // at all.
    ASSERT_TRUE(pack.addFolder(dir, error, warnings)) << error;
    EXPECT_FALSE(pack.isEmpty());
    EXPECT_EQ(pack.getPlayedIndex(), -1);  // the whole game is played
    EXPECT_NE(warnings.str().find(dir + "/mine.map is left out"), std::string::npos) << warnings.str();
    EXPECT_EQ(warnings.str().find("notes.txt"), std::string::npos);
}

TEST(MapPack, RefusesAFolderWithoutMapsOrWithABadOne) {
    std::ostringstream warnings;
    std::string error;
    const std::string empty = test::scratchDir("mappack-empty");
    EXPECT_FALSE(MapPack().addFolder(empty, error, warnings));
    EXPECT_NE(error.find("none of the game's maps"), std::string::npos) << error;
    // A path that does not exist is reported as not a folder.
    EXPECT_FALSE(MapPack().addFolder(empty + "/missing", error, warnings));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    const std::string bad = test::scratchDir("mappack-bad");
    test::writeFile(bad + "/cave1.map", SmallMap);
    test::writeFile(bad + "/cave2.map", "01 02 \n02 99 \n");
    EXPECT_FALSE(MapPack().addFolder(bad, error, warnings));
    EXPECT_EQ(error, bad + "/cave2.map:2:4: unknown code 99; the codes are 00 to 45");
}

// A frame is 33 ms: the time shown on either side of each boundary of hundredths, seconds,
// ten seconds, minutes and ten minutes, worked out by hand.
TEST(RunTime, TellsGameTimeFramesAndDeathsAcrossEveryBoundary) {
    // Time is frames × 33 ms shown as minutes, seconds and hundredths, truncated: 100 frames are
    // 3300 ms, or 0:03.30. One frame and one death take the singular.
    EXPECT_EQ(describeRun(0, 0), "0:00.00 (0 frames), 0 deaths");
    EXPECT_EQ(describeRun(1, 1), "0:00.03 (1 frame), 1 death");
    EXPECT_EQ(describeRun(100, 2), "0:03.30 (100 frames), 2 deaths");
    const struct {
        long frames;
        const char* time;
    } cases[] = {
        {3, "0:00.09"},       {4, "0:00.13"},        // 99 ms, 132 ms
        {30, "0:00.99"},      {31, "0:01.02"},       // 990 ms, 1023 ms
        {60, "0:01.98"},      {61, "0:02.01"},       // 1980 ms, 2013 ms
        {303, "0:09.99"},     {304, "0:10.03"},      // 9999 ms, 10032 ms
        {1818, "0:59.99"},    {1819, "1:00.02"},     // 59994 ms, 60027 ms
        {1848, "1:00.98"},    {1849, "1:01.01"},     // 60984 ms, 61017 ms
        {3636, "1:59.98"},    {3637, "2:00.02"},     // 119988 ms, 120021 ms
        {18181, "9:59.97"},   {18182, "10:00.00"},   // 599973 ms, 600006 ms
        {109090, "59:59.97"}, {109091, "60:00.00"},  // 3599970 ms, 3600003 ms
    };
    // Minutes are not carried into hours: 109091 frames, which is 3600003 ms, show as 60:00.00.
    for (const auto& c : cases)
        EXPECT_EQ(describeRun(c.frames, 3),
                  std::string(c.time) + " (" + std::to_string(c.frames) + " frames), 3 deaths");
}

}  // namespace
