#include "world/MapPack.h"
#include "world/RunTime.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const char* const SmallMap = "00 00 00 \n01 00 19 \n06 06 06 \n";

TEST(MapPack, NamesTheEighteenMapsInTheOrderTheyArePlayed) {
    ASSERT_EQ(MapPack::mapNames().size(), 18u);
    EXPECT_EQ(MapPack::indexOfName("village"), 0);
    EXPECT_EQ(MapPack::indexOfName("cave3"), 3);
    EXPECT_EQ(MapPack::indexOfName("desert1"), 7);
    EXPECT_EQ(MapPack::indexOfName("mountain1"), 12);
    EXPECT_EQ(MapPack::indexOfName("vevevozarid"), 17);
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
    EXPECT_FALSE(MapPack().addFolder(empty + "/missing", error, warnings));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    const std::string bad = test::scratchDir("mappack-bad");
    test::writeFile(bad + "/cave1.map", SmallMap);
    test::writeFile(bad + "/cave2.map", "01 02 \n02 99 \n");
    EXPECT_FALSE(MapPack().addFolder(bad, error, warnings));
    EXPECT_EQ(error, bad + "/cave2.map:2:4: unknown code 99; the codes are 00 to 45");
}

TEST(RunTime, TellsGameTimeFramesAndDeaths) {
    EXPECT_EQ(describeRun(0, 0), "0:00.00 (0 frames), 0 deaths");
    EXPECT_EQ(describeRun(1, 1), "0:00.03 (1 frame), 1 death");
    EXPECT_EQ(describeRun(100, 2), "0:03.30 (100 frames), 2 deaths");
    // 1819 frames are 60.027 s: the minute turns over.
    EXPECT_EQ(describeRun(1819, 0), "1:00.02 (1819 frames), 0 deaths");
}

}  // namespace
