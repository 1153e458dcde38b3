/*
 * Loads one picture, sizes its tile grid to a level, and draws one row of copies from the screen's
 * left edge.
 */
#include "gui/Background.h"

Background::Background(const std::string& path) : enabled(true) {
    loadPicture(path, surface, width, height);
}

// Ceiling division: a 330 px level over 320 px tiles gives (330 + 319) / 320 = 2.
static int coverCount(int length, int tile) { return (length + tile - 1) / tile; }

void Background::setTileCounts(int levelWidth, int levelHeight) {
    if (width <= 0 || height <= 0) {
        tilesX = 0;
        tilesY = 0;
        return;
    }
    tilesX = coverCount(levelWidth, width);
    tilesY = coverCount(levelHeight, height);
}

void Background::draw() const {
    if (!enabled || tilesX <= 0) return;
    for (int i = 0; i < tilesX; ++i) blitToScreen(surface.get(), nullptr, width * i, 0);
}
