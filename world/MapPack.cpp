/*
 * Collects player-made maps by the game's map index: a folder's files by their names, and one file
 * played on its own in a chosen place. Each file goes through readPlayerMap when it is added, and
 * only maps that pass are stored. applyTo writes every stored map into the Level's per-index
 * contents, with the played map last so it wins over a folder entry for the same index.
 * withdrawPlayed takes back only the played map and puts back the folder's map for that place if
 * there is one.
 */
#include "world/MapPack.h"

#include "world/Level.h"
#include "world/PlayerMap.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// addFolder looks only at files with exactly this extension and skips every other file without a
// warning; "cave1.MAP" is skipped too.
const char* const MapExtension = ".map";

// Each area's stand-in: a map of that area without a scene of its own, so a player's map is
// not interrupted by the story (the village and Vevevozarid have no other map to stand in).
struct Area {
    // The word a player passes to choose the area.
    const char* name;
    // An index into mapNames: "desert" gives 8, which is "desert2", and "town" gives 17, which is
    // "vevevozarid".
    int index;
};
const Area Areas[] = {
    {"village", 0}, {"cave", 3}, {"desert", 8}, {"mountain", 14}, {"town", 17},
};
// Used when no area is given and the file's name matches none of the maps.
const char* const DefaultArea = "cave";

// "maps/cave3.map" gives "cave3".
std::string stem(const std::string& path) { return fs::path(path).stem().string(); }
}  // namespace

// A map's position in this list is its index everywhere in the pack, from 0 to 17.
const std::vector<std::string>& MapPack::mapNames() {
    static const std::vector<std::string> names = {
        "village",   "cave1",     "cave2",     "cave3",     "cave4",     "cave5",
        "cave6",     "desert1",   "desert2",   "desert3",   "desert4",   "desert5",
        "mountain1", "mountain2", "mountain3", "mountain4", "mountain5", "vevevozarid",
    };
    return names;
}

// An exact, case-sensitive linear search: "cave3" gives 3, and "Cave3" gives -1.
int MapPack::indexOfName(const std::string& name) {
    const auto& names = mapNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

const std::vector<std::string>& MapPack::areaNames() {
    // Built once, on the first call, in the order of the Areas table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Area& area : Areas) all.push_back(area.name);
        return all;
    }();
    return names;
}

// Returns a map index, not the area's position in areaNames.
int MapPack::indexOfArea(const std::string& area) {
    for (const Area& known : Areas)
        if (area == known.name) return known.index;
    return -1;
}

// Any earlier entry for the same index is dropped, so each index has at most one entry and the
// newest one comes last.
void MapPack::put(int index, const std::string& path, MapFile map) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [index](const Entry& e) { return e.index == index; }),
                  entries.end());
    entries.push_back({index, path, std::move(map)});
}

bool MapPack::addFolder(const std::string& folder, std::string& error, std::ostream& warnings) {
    // The error_code overloads turn filesystem failures into an error message instead of an
    // exception.
    std::error_code failed;
    if (!fs::is_directory(folder, failed)) {
        error = folder + ": not a folder of maps";
        return false;
    }
    std::vector<fs::path> files;
    // increment(failed) ends the loop at the first failure, and the check below reports it.
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        files.push_back(it->path());
    if (failed) {
        error = folder + ": cannot read it (" + failed.message() + ")";
        return false;
    }
    // Sorting gives a fixed order for reading the files, printing warnings and reporting the first
    // bad map, whatever order the folder lists them in.
    std::sort(files.begin(), files.end());
    int found = 0;
    for (const fs::path& file : files) {
        if (file.extension() != MapExtension) continue;
        const int index = indexOfName(file.stem().string());
        if (index < 0) {
            warnings << "rondivale: " << file.string()
                     << " is left out: a map pack's files are named after the game's maps"
                        " (village.map, cave1.map ... vevevozarid.map)\n";
            continue;
        }
        MapFile map;
        // The first bad map stops the whole folder, with the reason set by readPlayerMap; entries
        // put before it stay in the pack.
        if (!readPlayerMap(file.string(), map, error)) return false;
        put(index, file.string(), std::move(map));
        ++found;
    }
    // Only accepted maps are counted, so a folder that holds only unknown .map files fails here.
    if (!found) {
        error = folder + ": none of the game's maps is in it (village.map, cave1.map ..."
                         " vevevozarid.map)";
        return false;
    }
    return true;
}

bool MapPack::addPlayedFile(const std::string& path, const std::string& area, std::string& error) {
    // A given area overrides even a matching name: "cave3.map" alone goes to 3, with "desert" it
    // goes to 8, and "foo.map" alone goes to the cave's 3.
    int index = indexOfName(stem(path));
    if (!area.empty() || index < 0) {
        const std::string chosen = area.empty() ? DefaultArea : area;
        index = indexOfArea(chosen);
        if (index < 0) {
            error = "no area '" + chosen + "' (the areas are village, cave, desert, mountain"
                    " and town)";
            return false;
        }
    }
    return addPlayedFileAt(path, index, error);
}

bool MapPack::addPlayedFileAt(const std::string& path, int index, std::string& error) {
    // Checked against the 18 names, because the index may come from outside, such as a recorded
    // run.
    if (index < 0 || index >= static_cast<int>(mapNames().size())) {
        error = path + ": no map's place " + std::to_string(index);
        return false;
    }
    MapFile map;
    // If the file is bad, the played map from before stays as it was.
    if (!readPlayerMap(path, map, error)) return false;
    // A later call replaces the map played on its own.
    played = {index, path, std::move(map)};
    playedIndex = index;
    playedPath = path;
    return true;
}

void MapPack::applyTo(Level& level) const {
    for (const Entry& entry : entries) level.setMapContent(entry.index, entry.map);
    // The map played on its own over the folder's for the same place.
    if (playedIndex >= 0) level.setMapContent(playedIndex, played.map);
}

void MapPack::withdrawPlayed(Level& level) const {
    if (playedIndex < 0) return;
    // The place is cleared first; the loop below puts back the folder's map, and without one the
    // Level reads the game's file again.
    level.clearMapContent(playedIndex);
    for (const Entry& entry : entries)
        if (entry.index == playedIndex) level.setMapContent(entry.index, entry.map);
}

// The map it points to changes in place if another file is played later.
const MapFile* MapPack::getPlayedMap() const { return playedIndex >= 0 ? &played.map : nullptr; }
