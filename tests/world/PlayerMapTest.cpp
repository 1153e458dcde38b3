#include "world/MapFile.h"
#include "world/PlayerMap.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// A map of ROWS lines of COLUMNS cells (code 02), with the hero at a cell; lines and cells
// counted from 1.
std::vector<std::string> gridLines(int rows, int columns, int heroLine, int heroCell) {
    std::vector<std::string> lines(rows);
    for (std::string& line : lines)
        for (int c = 0; c < columns; ++c) line += "02 ";
    lines[heroLine - 1].replace(3 * (heroCell - 1), 2, "01");
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each kind of refusal, placed at the first and last lines and cells and in the middle, in maps
// of several sizes: the message names the line and the column (the character) where the fault
// is, wherever it is, and a second hero names where the first one is.
TEST(PlayerMap, RefusalsNameTheLineAndColumnWhereverTheFaultIs) {
    struct Size {
        int rows, columns;
    } sizes[] = {{3, 4}, {15, 20}, {40, 300}};
    for (const Size& size : sizes) {
        const int middleRow = (size.rows + 1) / 2, middleCell = (size.columns + 1) / 2;
        const std::pair<int, int> places[] = {
            {1, 1}, {1, size.columns}, {middleRow, middleCell}, {size.rows, 1},
            {size.rows, size.columns}, {2, middleCell}};
        for (const auto& [line, cell] : places) {
            const int column = 3 * (cell - 1) + 1;  // the cell's first character
            SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns) +
                         " map, fault at line " + std::to_string(line) + ", cell " +
                         std::to_string(cell));
            const int heroCell = 2;  // the hero: line 1, column 4
            struct Kind {
                const char* what;
                std::function<void(std::string&)> plant;
                int column;
                std::string reason;
            } kinds[] = {
                {"unknown code", [&](std::string& l) { l.replace(column - 1, 2, "46"); }, column,
                 "unknown code 46; the codes are 00 to 45"},
                {"letter", [&](std::string& l) { l[column] = 'q'; }, column + 1,
                 "'q' where a cell's code belongs (two digits, such as 07)"},
                {"no blank", [&](std::string& l) { l[column + 1] = '-'; }, column + 2,
                 "'-' where the blank after a cell belongs"},
                {"short row", [&](std::string& l) { l.resize(column - 1); }, column,
                 "this row has " + std::to_string(cell - 1) + " cells, the first row " +
                     std::to_string(size.columns)},
                {"second hero", [&](std::string& l) { l.replace(column - 1, 2, "01"); }, column,
                 "a second hero (code 01; the first is at line 1, column " +
                     std::to_string(3 * (heroCell - 1) + 1) + "); a map has one start"},
            };
            for (Kind& kind : kinds) {
                // A short row on the first line shortens every row; a second hero on the
                // hero's own cell is no second one.
                if (std::string(kind.what) == "short row" && (line == 1 || cell == 1)) continue;
                if (std::string(kind.what) == "second hero" && line == 1 && cell <= heroCell)
                    continue;
                std::vector<std::string> lines = gridLines(size.rows, size.columns, 1, heroCell);
                kind.plant(lines[line - 1]);
                const std::string path = writeMap("fault.map", joined(lines));
                MapFile map;
                std::string error;
                EXPECT_FALSE(readPlayerMap(path, map, error)) << kind.what;
                EXPECT_EQ(error, path + ":" + std::to_string(line) + ":" +
                                     std::to_string(kind.column) + ": " + kind.reason)
                    << kind.what;
            }
        }
    }
    // Two heroes anywhere in a 40 x 300 map, on one line or on two.
    const struct {
        int firstLine, firstCell, secondLine, secondCell;
    } heroes[] = {{7, 5, 23, 10}, {2, 12, 2, 30}, {3, 1, 40, 1}, {1, 300, 40, 300}, {39, 250, 40, 2}};
    for (const auto& h : heroes) {
        std::vector<std::string> lines = gridLines(40, 300, h.firstLine, h.firstCell);
        lines[h.secondLine - 1].replace(3 * (h.secondCell - 1), 2, "01");
        const std::string path = writeMap("heroes.map", joined(lines));
        MapFile map;
        std::string error;
        EXPECT_FALSE(readPlayerMap(path, map, error));
        EXPECT_EQ(error, path + ":" + std::to_string(h.secondLine) + ":" +
                             std::to_string(3 * (h.secondCell - 1) + 1) +
                             ": a second hero (code 01; the first is at line " +
                             std::to_string(h.firstLine) + ", column " +
                             std::to_string(3 * (h.firstCell - 1) + 1) + "); a map has one start");
    }
}

// A level holds 2047 rows and 2047 cells a row: a map of that size is read whole, one more
// row or cell is refused where it begins.
TEST(PlayerMap, TakesTheLargestMapAndRefusesOneMoreRowOrCell) {
    const int most = MapFile::MaxCells;
    ASSERT_EQ(most, 2047);
    struct Case {
        int rows, columns;
        std::string where;  // "" when read
        std::string reason;
    } cases[] = {
        {most, 2, "", ""},
        {most - 1, 2, "", ""},
        {most + 1, 2, ":2048:1: ", "more than 2047 rows; a level holds at most that many"},
        {most + 5, 2, ":2048:1: ", "more than 2047 rows"},
        {2, most, "", ""},
        {2, most + 1, ":1:1: ", "more than 2047 cells in a row; a level holds at most that many"},
        {40, most, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.columns) + " cells");
        std::vector<std::string> lines = gridLines(c.rows, c.columns, std::min(c.rows, 2000), c.columns);
        const std::string path = writeMap("large.map", joined(lines));
        MapFile map;
        std::string error;
        const bool read = readPlayerMap(path, map, error);
        if (c.where.empty()) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(map.rows, c.rows);
            EXPECT_EQ(map.columns, c.columns);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(path + c.where + c.reason, 0), 0u) << error;
        }
    }
}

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
