#ifndef RONDIVALE_WORLD_MAPFILE_H
#define RONDIVALE_WORLD_MAPFILE_H

#include <string>
#include <vector>

// One map file: a grid of cell codes, row-major. Each cell is a 16x16 square of the level.
//
// The file is text. Its first line sets the number of columns (three characters per cell: a
// two-character code and a blank); its number of lines sets the number of rows; the codes are
// the whitespace-separated decimal integers of the whole file, in order, whatever line they
// stand on. Reading stops at the first token that is not a 32-bit integer; cells without a
// number get code 0.
class MapFile {
public:
    // Never fails: a file that cannot be opened, or one too large for a level, reads as a map
    // of 0 by 0 cells.
    static MapFile read(const std::string& path);

    // The code of a cell; 0 outside the grid.
    int codeAt(int column, int row) const;

    int columns = 0;
    int rows = 0;
    std::vector<int> codes;

    // Screen positions are 16-bit, so a level holds at most this many cells in each direction.
    static constexpr int MaxCells = 2047;
};

#endif
