#ifndef RONDIVALE_TOOLS_FUZZ_FUZZSUPPORT_H
#define RONDIVALE_TOOLS_FUZZ_FUZZSUPPORT_H

// What the fuzz targets share: a working folder of their own, the game started on SDL's dummy
// drivers, and keys held through SDL's key-state array.

#include "app/App.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Makes a fresh folder of this process the working directory, with "res" leading to the
// project's resources, so that save.sav and the fuzzed files never land in the project. The
// folder is removed when the process ends.
std::string enterScratchDir(const std::string& name);

// The game as the program starts it, with a display nobody sees and no sound card; with
// resources, every picture, font, screen, script line, map, track and effect as well. Once
// per process; the same App every time.
App& startGame(bool withResources);

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size);

// The keys a fuzzed byte holds, one bit each.
enum KeyBit : unsigned {
    LeftBit = 1, RightBit = 2, SpaceBit = 4, UpBit = 8, DownBit = 16, ReturnBit = 32,
    // Escape needs two bits: a pause in every other frame would leave little play.
    EscapeBits = 64 | 128,
};
// Holds exactly the keys of the byte; the next Input::update sees them.
void holdKeys(unsigned bits);

}  // namespace fuzz

#endif
