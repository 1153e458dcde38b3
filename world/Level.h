#ifndef RONDIVALE_WORLD_LEVEL_H
#define RONDIVALE_WORLD_LEVEL_H

#include "gui/Background.h"
#include "gui/Text.h"
#include "world/MapFile.h"
#include "world/SolidIndex.h"

#include <optional>
#include <string>
#include <vector>

class GameObject;
class Orbo;
class SolidWatch;

// The one world container: the list of maps with their backgrounds, and the objects of the map
// being played. It owns those objects; `solids` and `player` only point into them.
class Level {
public:
    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level();

    void addMap(const std::string& path, const Background& background);
    int getMapCount() const { return static_cast<int>(maps.size()); }
    const std::string& getMapPath(int index) const { return maps[index]; }

    // Plays this grid in the map's place at every entry instead of reading the map's file (a
    // player's map, read and checked once when the game started).
    void setMapContent(int index, const MapFile& map);
    // The grid map `index` is played from: the content given for it, or its file's.
    MapFile mapAt(int index) const;
    // The game's own map in that place again (or the file's, when no content was given).
    void clearMapContent(int index);
    // The map played on its own (rondivale --map): reaching its exit finishes the run, which
    // is told on standard output and on screen; whoever plays the level then starts the map
    // again with restartRun() instead of the game going on. `name` stands for it in the
    // message. -1 (the default): the whole game.
    void setRepeatedMap(int index, const std::string& name);
    // True once after the repeated map's exit was reached; the finished run's frames and
    // deaths stay readable until the restart.
    bool takeFinishedRun();
    // The repeated map from its start, with a new run. The finish banner stays on.
    void restartRun();
    int getRepeatedMap() const { return repeatedMap; }
    // Frames played and deaths since the repeated map was last started.
    long getRunFrames() const { return runFrames; }
    int getRunDeaths() const { return runDeaths; }
    // Every death on any map since the program started (each rebuild after one).
    long getDeathCount() const { return deathCount; }
    // The last finish, as told ("" before the first).
    const std::string& getLastFinish() const { return lastFinish; }

    // Entering maps. An index outside the list is ignored.
    void loadMap(int index);
    void reload();
    void nextMap();
    void previousMap();

    // Deletes every object; the player and the camera's target are cleared with them.
    void unload();
    // Forgets the maps and their backgrounds as well (at shutdown).
    void clear();

    // Updates every object in list order. An update may enter another map; the loop then
    // goes on with the next index of the new list.
    void update();
    // The background, then every visible object in list order. With culling on (the default)
    // objects wholly outside the camera's view are skipped: SDL would clip them to nothing.
    void draw() const;
    // The current map's background alone (the first thing draw does).
    void drawBackground() const;
    // Tests compare the picture with culling off.
    void setCulling(bool on) { culling = on; }

    int getCurrentMap() const { return currentMap; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::vector<GameObject*>& getObjects() const { return objects; }
    const std::vector<GameObject*>& getSolids() const { return solids; }
    Orbo* getPlayer() const { return player; }
    // True from entering a map until the next unload (a map may be empty and still loaded).
    bool isLoaded() const { return loaded; }
    // How many times a map was entered or rebuilt in this run (tools tell entries apart by it).
    long getEntryCount() const { return entryCount; }

    // Places a ready-made object, as the map loader does (tests build small levels this way).
    // A fixed solid promises never to move nor change its size while the map is loaded, and is
    // then found through the index by the place it had; other solids are checked where they are
    // at every probe.
    void addObject(GameObject* object, bool solid, bool fixed = false);
    void setPlayer(Orbo* hero);
    void setSize(int widthPx, int heightPx);
    // Orders both lists by depth, highest first.
    void sortByDepth();

    // The probes and push-outs against the solids go through this index; it is built again
    // on first use after the solids or the level's size changed.
    const SolidIndex& solidIndex();
    // Tests watch every probe and push-out through this (null: nobody watches).
    void setSolidWatch(SolidWatch* watch) { solidWatch = watch; }
    SolidWatch* getSolidWatch() const { return solidWatch; }

    static constexpr int CellSize = 16;  // px

private:
    // Reads the current map's file and builds its objects (the map loader).
    void loadCurrent();
    // The exit of the map played on its own was reached.
    void finishRun();

    std::vector<std::optional<MapFile>> contents;  // by map index; empty: read the file
    int repeatedMap = -1;
    std::string repeatedName;
    long runFrames = 0;
    int runDeaths = 0;
    bool runFinished = false;  // the exit was reached; the restart is still to come
    long deathCount = 0;
    std::string lastFinish;
    Text finishBanner;
    int bannerFrames = 0;  // frames the banner stays on screen

    int currentMap = 0;
    int width = 1;
    int height = 240;
    std::vector<std::string> maps;
    std::vector<Background> backgrounds;
    std::vector<GameObject*> objects;
    std::vector<GameObject*> solids;
    std::vector<char> fixedSolids;  // one flag per element of solids
    SolidIndex index;
    bool indexStale = true;
    SolidWatch* solidWatch = nullptr;
    bool culling = true;
    Orbo* player = nullptr;
    bool loaded = false;
    long entryCount = 0;
};

#endif
