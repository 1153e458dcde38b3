#ifndef RONDIVALE_GUI_BACKGROUND_H
#define RONDIVALE_GUI_BACKGROUND_H

#include "gui/Image.h"

#include <string>

// A picture repeated side by side along the top of the screen. It does not scroll.
class Background {
public:
    Background() = default;
    explicit Background(const std::string& path);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getTilesX() const { return tilesX; }
    int getTilesY() const { return tilesY; }
    SDL_Surface* getSurface() const { return surface.get(); }
    // Enough copies to cover the level, rounded up. A picture that failed to load covers
    // nothing: both counts become 0.
    void setTileCounts(int levelWidth, int levelHeight);
    void draw() const;

private:
    int width = 0;
    int height = 0;
    int tilesX = 1;
    int tilesY = 1;
    SurfaceRef surface;
    bool enabled = false;
};

#endif
