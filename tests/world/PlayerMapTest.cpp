#include "world/MapFile.h"
#include "world/PlayerMap.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string writeMap(const std::string& name, const std::string& content) {
    const std::string path = test::scratchDir("playermap") + "/" + name;
    test::writeFile(path, content);
    return path;
}

struct Refusal {
    const char* name;
    std::string content;
    std::string where;   // ":LINE:COLUMN:" after the path, or ":" for the file as a whole
    std::string reason;  // a part of the message
};

class PlayerMapRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(PlayerMapRefuses, NamingTheFileLineAndColumn) {
    const Refusal& c = GetParam();
    const std::string path = writeMap(std::string(c.name) + ".map", c.content);
    MapFile map;
    map.columns = 7;  // left alone on failure
    std::string error;
    EXPECT_FALSE(readPlayerMap(path, map, error));
    EXPECT_EQ(error.rfind(path + c.where, 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(map.columns, 7);
    EXPECT_TRUE(map.codes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMapRefuses,
    ::testing::Values(
        Refusal{"empty", "", ": ", "empty"},
        Refusal{"letter", "01 02 \n02 0x \n", ":2:5: ", "'x' where a cell's code belongs"},
        Refusal{"letterFirst", "01 02 \n02 x2 \n", ":2:4: ", "'x'"},
        Refusal{"unknownCode", "01 02 \n02 46 \n", ":2:4: ", "unknown code 46"},
        Refusal{"negative", "01 -2 \n", ":1:4: ", "'-'"},
        Refusal{"noBlankAtEnd", "01 02 \n02 02\n", ":2:6: ", "blank after the row's last cell"},
        Refusal{"cutShort", "01 02 \n02 0\n", ":2:4: ", "cut short"},
        Refusal{"tabForBlank", "01\t02 \n", ":1:3: ", "byte 9 where the blank"},
        Refusal{"shortRow", "01 02 03 \n02 02 \n", ":2:7: ", "2 cells, the first row 3"},
        Refusal{"longRow", "01 02 \n02 02 02 \n", ":2:7: ", "more cells than the first row (2)"},
        Refusal{"emptyLineInside", "01 02 \n\n02 02 \n", ":2:1: ", "empty line"},
        Refusal{"emptyLineAtEnd", "01 02 \n02 02 \n\n", ":3:1: ", "empty line"},
        Refusal{"noHero", "02 02 \n02 02 \n", ": ", "no hero"},
        Refusal{"twoHeroes", "01 02 \n02 01 \n", ":2:4: ", "second hero (code 01; the first is at line 1, column 1)"},
        Refusal{"tooWide", std::string(3 * (MapFile::MaxCells + 1), ' ').replace(0, 3, "01 ") + "\n", ":1:1: ",
                "more than 2047 cells"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(PlayerMap, MissingFileIsNamedWithTheSystemsReason) {
    MapFile map;
    std::string error;
    const std::string path = test::scratchDir("playermap") + "/not-there.map";
    EXPECT_FALSE(readPlayerMap(path, map, error));
    EXPECT_EQ(error, path + ": cannot open it (No such file or directory)");
}

// Whatever the strict reader takes, the game's own reader reads as the same grid, so a map that
// passed the check plays as checked.
TEST(PlayerMap, AcceptsTheGamesFormsAndReadsWhatTheGameReads) {
    const std::string forms[] = {
        "01 02 \n02 02 \n",       // canonical
        "01 02 \r\n02 02 \r\n",   // saved on Windows
        "01 02 \n02 02 ",         // no line end after the last row
        " 1 02 \n 2 45 \n",       // codes with a leading blank
        "00 00 00 \n01 00 19 \n06 06 06 \n",
    };
    for (const std::string& content : forms) {
        const std::string path = writeMap("good.map", content);
        MapFile strict;
        std::string error;
        ASSERT_TRUE(readPlayerMap(path, strict, error)) << error;
        const MapFile lenient = MapFile::read(path);
        EXPECT_EQ(strict.columns, lenient.columns) << content;
        EXPECT_EQ(strict.rows, lenient.rows) << content;
        EXPECT_EQ(strict.codes, lenient.codes) << content;
    }
}

TEST(PlayerMap, ReadsEveryMapOfTheGame) {
    for (const char* name : {"village", "cave1", "desert3", "mountain5", "vevevozarid"}) {
        MapFile map;
        std::string error;
        EXPECT_TRUE(readPlayerMap(std::string("res/maps/") + name + ".map", map, error)) << error;
        EXPECT_EQ(map.codes, MapFile::read(std::string("res/maps/") + name + ".map").codes);
    }
}

}  // namespace
