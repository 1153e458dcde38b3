#include "world/Level.h"

void Level::loadCurrent() {
    unload();
    setSize(0, 0);
    loaded = true;
}
