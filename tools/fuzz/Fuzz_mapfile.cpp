// The map reader on any bytes: it must never crash, and it must read exactly what a plain
// reading of the same bytes with the standard streams gives: columns from the first line
// (three characters a cell, a carriage return before the line feed not counted), rows from the
// number of lines, and the codes as formatted integer reads up to the first failing token.
// A grid wider or taller than a level can hold reads as nothing.

#include "FuzzSupport.h"
#include "world/MapFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string mapPath;

MapFile plainReading(const std::string& bytes) {
    MapFile grid;
    const std::size_t lineEnd = bytes.find('\n');
    std::string first = bytes.substr(0, lineEnd);
    if (lineEnd != std::string::npos && !first.empty() && first.back() == '\r') first.pop_back();
    const long columns = static_cast<long>(first.size() / 3);
    const long rows = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) +
                      (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
    if (columns > MapFile::MaxCells || rows > MapFile::MaxCells) return grid;
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);
    grid.codes.assign(static_cast<std::size_t>(columns * rows), 0);
    std::istringstream in(bytes);
    for (int& code : grid.codes) {
        int value = 0;
        if (!(in >> value)) break;
        code = value;
    }
    return grid;
}

void fail(const char* what, long got, long expected) {
    std::fprintf(stderr, "map reader: %s is %ld, a plain reading gives %ld\n", what, got, expected);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mapPath = fuzz::enterScratchDir("mapfile") + "/fuzzed.map";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeBytes(mapPath, data, size);
    const MapFile map = MapFile::read(mapPath);
    const MapFile expected = plainReading(std::string(reinterpret_cast<const char*>(data), size));
    if (map.columns != expected.columns) fail("columns", map.columns, expected.columns);
    if (map.rows != expected.rows) fail("rows", map.rows, expected.rows);
    if (map.codes.size() != expected.codes.size())
        fail("the number of codes", static_cast<long>(map.codes.size()),
             static_cast<long>(expected.codes.size()));
    for (std::size_t i = 0; i < map.codes.size(); ++i) {
        if (map.codes[i] != expected.codes[i]) fail("a code", map.codes[i], expected.codes[i]);
    }
    // codeAt answers inside the grid from the codes and outside it with an empty cell.
    if (map.codeAt(-1, 0) != 0 || map.codeAt(map.columns, 0) != 0 || map.codeAt(0, map.rows) != 0)
        fail("a cell outside the grid", 1, 0);
    if (map.columns > 0 && map.rows > 0 &&
        map.codeAt(map.columns - 1, map.rows - 1) != map.codes.back())
        fail("the last cell", map.codeAt(map.columns - 1, map.rows - 1), map.codes.back());
    return 0;
}
