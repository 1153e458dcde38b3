#include "world/Level.h"

#include "gui/PictureCache.h"
#include "objects/Orbo.h"
#include "world/MapFile.h"
#include "world/ObjectFactory.h"

MapFile Level::mapAt(int index) const {
    const bool given = index < static_cast<int>(contents.size()) && contents[index];
    return given ? *contents[index] : MapFile::read(maps[index]);
}

void Level::loadCurrent() {
    unload();
    const MapFile map = mapAt(currentMap);
    setSize(CellSize * map.columns, CellSize * map.rows);
    // Shared by this entry's objects only: the next entry reads every picture again.
    PictureCache pictures;
    for (int row = 0; row < map.rows; ++row) {
        for (int column = 0; column < map.columns; ++column) {
            const int code = map.codeAt(column, row);
            CreatedObject created = createObject(code, CellSize * column, CellSize * row, pictures);
            if (!created.object) continue;
            GameObject* object = created.object.release();
            addObject(object, created.solid, created.fixed);
            // With several heroes the last one in reading order is played.
            if (code == HeroCode) setPlayer(static_cast<Orbo*>(object));
        }
    }
    sortByDepth();
    // Even a map without objects counts as entered: the level shows what it has.
    loaded = true;
}
