#ifndef RONDIVALE_TESTS_WORLD_WORLDKIT_H
#define RONDIVALE_TESTS_WORLD_WORLDKIT_H

// Helpers for the map, level and save tests: a scratch working directory that still finds the
// game's resources, picture comparison, and the game's music bank.

#include "Support.h"

#include <string>
#include <vector>

namespace worldkit {

// Makes a fresh scratch folder the working directory for the lifetime of the object, with
// "res" linked to the project's resource tree, so that save.sav lands there and never in the
// project root while pictures and music still load.
class ScratchCwd {
public:
    explicit ScratchCwd(const std::string& name);
    ~ScratchCwd();
    ScratchCwd(const ScratchCwd&) = delete;
    ScratchCwd& operator=(const ScratchCwd&) = delete;
    const std::string& path() const { return dir; }

private:
    std::string original;
    std::string dir;
};

// Same size and, when loaded, the same pixels. Two pictures that both failed to load match.
bool samePicture(const Image& a, const Image& b);

// Writes a map file from its rows, one line each.
void writeMap(const std::string& path, const std::vector<std::string>& rows);

// Makes `count` maps named maps/m<index>.map (relative to the working directory) the level's
// only maps, each with an empty background; files that are never written read as empty maps.
void registerMaps(int count);
std::string mapPath(int index);

// Loads the six tracks of the game in their numbering order.
void loadTracks();

}  // namespace worldkit

#endif
