#ifndef RONDIVALE_WORLD_LEVEL_H
#define RONDIVALE_WORLD_LEVEL_H

#include "gui/Background.h"

#include <string>
#include <vector>

class GameObject;
class Orbo;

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
    void draw() const;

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
    void addObject(GameObject* object, bool solid);
    void setPlayer(Orbo* hero);
    void setSize(int widthPx, int heightPx);
    // Orders both lists by depth, highest first.
    void sortByDepth();

    static constexpr int CellSize = 16;  // px

private:
    // Reads the current map's file and builds its objects (the map loader).
    void loadCurrent();

    int currentMap = 0;
    int width = 1;
    int height = 240;
    std::vector<std::string> maps;
    std::vector<Background> backgrounds;
    std::vector<GameObject*> objects;
    std::vector<GameObject*> solids;
    Orbo* player = nullptr;
    bool loaded = false;
    long entryCount = 0;
};

#endif
