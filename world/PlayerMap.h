#ifndef RONDIVALE_WORLD_PLAYERMAP_H
#define RONDIVALE_WORLD_PLAYERMAP_H

#include "world/MapFile.h"

#include <string>

// Reads a map file that a player made or edited, strictly. The game's own maps are read by
// MapFile::read, which never fails and makes the best of any text; a player's file instead has
// to be exactly what the game means by a map, or the player is told what is wrong and where:
//
//   - one line per row, every row with the same number of cells, no empty line;
//   - every cell three characters: the code in two ("07", or " 7") and one blank, the last
//     cell of a row too; a carriage return before a line feed is allowed;
//   - codes 0 to 45, exactly one hero (code 1), at most MapFile::MaxCells cells each way.
//
// What it accepts, MapFile::read reads to the same grid. On failure `error` holds one line,
// "FILE:LINE:COLUMN: reason" (or "FILE: reason" for the file as a whole), and `map` is left
// as it was.
bool readPlayerMap(const std::string& path, MapFile& map, std::string& error);

#endif
