#include "world/MapFile.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// n canonical fields of the same code, each two characters and a blank.
std::string fields(int n, const char* field = "02") {
    std::string line;
    for (int i = 0; i < n; ++i) line += std::string(field) + " ";
    return line;
}

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

MapFile readText(const std::string& name, const std::string& content) {
    const std::string path = test::scratchDir("maps") + "/" + name + ".map";
    test::writeFile(path, content);
    const MapFile map = MapFile::read(path);
    std::remove(path.c_str());
    return map;
}

struct Case {
    const char* name;
    std::string content;
    int columns;
    int rows;
    std::vector<int> codes;
};

TEST(MapFile, ReadsColumnsRowsAndCodesByTheirOwnRules) {
    const std::vector<int> twenty(20, 2);
    const std::vector<int> nineteen(19, 2);
    const Case cases[] = {
        // The first line's length / 3 gives the columns; the last field needs its blank.
        {"first59", fields(20).substr(0, 59), 19, 1, nineteen},
        {"first60", fields(20), 20, 1, twenty},
        {"first61", fields(20) + " ", 20, 1, twenty},
        {"first62", fields(20) + "  ", 20, 1, twenty},
        // Five characters make one column; the numbers then fill the cells one by one.
        {"fiveChars", "1 2 3\n0\n0\n", 1, 3, {1, 2, 3}},
        // A final line end starts no line; a second one starts an empty line.
        {"noFinalEnd", "01 02 \n03 04 \n05 06 ", 2, 3, {1, 2, 3, 4, 5, 6}},
        {"oneFinalEnd", "01 02 \n03 04 \n05 06 \n", 2, 3, {1, 2, 3, 4, 5, 6}},
        {"twoFinalEnds", "01 02 \n03 04 \n05 06 \n\n", 2, 4, {1, 2, 3, 4, 5, 6, 0, 0}},
        {"emptyLineInside", "01 02 \n\n03 04 \n", 2, 3, {1, 2, 3, 4, 0, 0}},
        // Leading zero or leading blank: the same code. Codes outside 1..45 are kept as read.
        {"paddedCodes", "07  7 +7 \n", 3, 1, {7, 7, 7}},
        {"outsideCodes", "-1 46 99 \n", 3, 1, {-1, 46, 99}},
        // Cells take numbers by their place in the stream, not by their line.
        {"shortRow", "01 02 03 \n04 \n05 06 07 \n", 3, 3, {1, 2, 3, 4, 5, 6, 7, 0, 0}},
        // A bad token empties its cell and every later one.
        {"loneX", "01 01 01 \n02 02 02 \n03  x 03 \n04 04 04 \n", 3, 4,
         {1, 1, 1, 2, 2, 2, 3, 0, 0, 0, 0, 0}},
        {"numberThenLetter", "01 2x 03 \n", 3, 1, {1, 2, 0}},
        {"signAlone", "01 02 03 \n04 - 06 \n", 3, 2, {1, 2, 3, 4, 0, 0}},
        {"int32Limits", "01 02 03 \n2147483647 -2147483648 06 \n", 3, 2,
         {1, 2, 3, INT_MAX, INT_MIN, 6}},
        {"tooLarge", "01 02 03 \n04 2147483648 06 \n", 3, 2, {1, 2, 3, 4, 0, 0}},
        {"farTooLarge", "01 02 03 \n04 99999999999999999999 06 \n", 3, 2, {1, 2, 3, 4, 0, 0}},
        {"tooSmall", "01 02 03 \n04 -2147483649 06 \n", 3, 2, {1, 2, 3, 4, 0, 0}},
        // A carriage return before a line feed is not part of the line; elsewhere it counts.
        {"crlf", "01 02 03\r\n04 05 06\r\n", 2, 2, {1, 2, 3, 4}},
        {"crlfLastLineOpen", "01 02 \r\n03 04 ", 2, 2, {1, 2, 3, 4}},
        {"loneCr", "01 02\r\r\n03 04 \r\n", 2, 2, {1, 2, 3, 4}},
        {"empty", "", 0, 0, {}},
        {"onlyLineEnd", "\n", 0, 1, {}},
        {"tabsAndBlanks", "01\t02 03 \n\t04   05\n06 \n", 3, 3, {1, 2, 3, 4, 5, 6, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MapFile map = readText(c.name, c.content);
        EXPECT_EQ(map.columns, c.columns) << c.name;
        EXPECT_EQ(map.rows, c.rows) << c.name;
        EXPECT_EQ(map.codes, c.codes) << c.name;
    }
}

TEST(MapFile, CodeAtAddressesRowMajorAndIsEmptyOutside) {
    const MapFile map = readText("codeAt", "01 02 03 \n04 05 06 \n");
    EXPECT_EQ(map.codeAt(0, 0), 1);
    EXPECT_EQ(map.codeAt(2, 0), 3);
    EXPECT_EQ(map.codeAt(0, 1), 4);
    EXPECT_EQ(map.codeAt(2, 1), 6);
    EXPECT_EQ(map.codeAt(3, 0), 0);
    EXPECT_EQ(map.codeAt(0, 2), 0);
    EXPECT_EQ(map.codeAt(-1, 0), 0);
    EXPECT_EQ(map.codeAt(0, -1), 0);
}

TEST(MapFile, AFileThatCannotBeOpenedIsAnEmptyMap) {
    const std::string dir = test::scratchDir("maps");
    for (const std::string& path : {dir + "/missing.map", dir, std::string("")}) {
        const MapFile map = MapFile::read(path);
        EXPECT_EQ(map.columns, 0) << path;
        EXPECT_EQ(map.rows, 0) << path;
        EXPECT_TRUE(map.codes.empty()) << path;
    }
}

// Screen positions are 16-bit: a level of more than 2047 cells either way reads as empty.
TEST(MapFile, AMapLargerThanALevelCanHoldIsEmpty) {
    struct SizeCase {
        const char* name;
        std::string content;
        int columns;
        int rows;
    };
    const std::string wide = fields(2047);
    const SizeCase cases[] = {
        {"columns2047", wide + "\n", 2047, 1},
        {"columns2047Crlf", wide + "01\r\n", 2047, 1},
        {"columns2048", fields(2048) + "\n", 0, 0},
        {"columns2048NoBlank", fields(2048).substr(0, 6143 + 1), 0, 0},
        {"rows2047", repeat("01 \n", 2047), 1, 2047},
        {"rows2048", repeat("01 \n", 2048), 0, 0},
        {"rows2048LastOpen", repeat("01 \n", 2047) + "01 ", 0, 0},
        {"rows2048Empty", "01 \n" + repeat("\n", 2047), 0, 0},
    };
    for (const SizeCase& c : cases) {
        const MapFile map = readText(c.name, c.content);
        EXPECT_EQ(map.columns, c.columns) << c.name;
        EXPECT_EQ(map.rows, c.rows) << c.name;
        EXPECT_EQ(map.codes.size(), static_cast<std::size_t>(c.columns) * c.rows) << c.name;
    }
}

// An endless first line must not be read to its end (nor into memory).
TEST(MapFile, AnEndlessFirstLineIsCutShortAsOversize) {
    const MapFile map = MapFile::read("/dev/zero");
    EXPECT_EQ(map.columns, 0);
    EXPECT_EQ(map.rows, 0);
    EXPECT_TRUE(map.codes.empty());
}

TEST(MapFile, TheLargestMapReadsCompletely) {
    const std::string row = fields(2047, "45") + "\n";
    const MapFile map = readText("largest", repeat(row, 2047));
    ASSERT_EQ(map.columns, 2047);
    ASSERT_EQ(map.rows, 2047);
    ASSERT_EQ(map.codes.size(), 2047u * 2047u);
    EXPECT_EQ(map.codeAt(0, 0), 45);
    EXPECT_EQ(map.codeAt(2046, 2046), 45);
}

}  // namespace
