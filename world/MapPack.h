#ifndef RONDIVALE_WORLD_MAPPACK_H
#define RONDIVALE_WORLD_MAPPACK_H

#include "world/MapFile.h"

#include <ostream>
#include <string>
#include <vector>

class Level;

// Maps a player brings to the game, each played in the place of one of the game's eighteen:
// a map pack (a folder of files named after the maps it replaces) and one map to play on its
// own. Every file is read strictly (readPlayerMap) when it is added, so a bad file stops the
// game before its window opens, and the map played is the one that was checked.
class MapPack {
public:
    // The game's maps in the order they are played; a file named after one ("cave3.map")
    // takes its place.
    static const std::vector<std::string>& mapNames();
    // The map of that name ("cave3"), or -1.
    static int indexOfName(const std::string& name);
    // The areas a map can be played in, and the map whose place a file takes in each: its
    // background, music and scenes. "cave" is the area of a file not named after a map.
    static const std::vector<std::string>& areaNames();
    static int indexOfArea(const std::string& area);

    // Every "NAME.map" in the folder whose NAME is one of the game's maps. Other files are
    // left out, with a line on `warnings` for each .map among them. False, with the reason,
    // for a folder that cannot be read, one without any of the maps, or a bad map.
    bool addFolder(const std::string& folder, std::string& error, std::ostream& warnings);
    // One map to play on its own: in the place of the map it is named after, or, when `area`
    // is given or the name is no map's, in the place of that area's map. False, with the
    // reason, for a bad file or an unknown area.
    bool addPlayedFile(const std::string& path, const std::string& area, std::string& error);
    // The same in the place of map `index` (a run replayed where it was recorded).
    bool addPlayedFileAt(const std::string& path, int index, std::string& error);

    // Puts every map into the level in place of the game's own.
    void applyTo(Level& level) const;
    // Takes the map played on its own out of the level again: its place plays the folder's
    // map, or the game's own.
    void withdrawPlayed(Level& level) const;
    // The map played on its own, as read (null without one).
    const MapFile* getPlayedMap() const;
    // The map to go straight into (from addPlayedFile), or -1 for the whole game.
    int getPlayedIndex() const { return playedIndex; }
    const std::string& getPlayedPath() const { return playedPath; }
    bool isEmpty() const { return entries.empty() && playedIndex < 0; }

private:
    struct Entry {
        int index;
        std::string path;
        MapFile map;
    };
    void put(int index, const std::string& path, MapFile map);

    std::vector<Entry> entries;  // the folder's
    Entry played{-1, "", MapFile()};
    int playedIndex = -1;
    std::string playedPath;
};

#endif
