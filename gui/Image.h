#ifndef RONDIVALE_GUI_IMAGE_H
#define RONDIVALE_GUI_IMAGE_H

#include <SDL/SDL.h>

#include <memory>
#include <string>

// A surface shared by every copy of the picture or text that holds it. Copies never copy
// pixels; the surface is freed when its last holder lets go, so a picture can neither leak at a
// map reload nor be freed while a copy still draws it.
using SurfaceRef = std::shared_ptr<SDL_Surface>;

// Takes ownership of a surface (null stays null).
SurfaceRef adoptSurface(SDL_Surface* surface);

// The one loading routine of every picture. An empty path is ignored; a failure prints one
// line on standard output naming the file and the reason. On success the converted surface and
// its size are stored; a failed conversion stores a null surface and keeps the size.
void loadPicture(const std::string& path, SurfaceRef& surface, int& width, int& height);

// Blits the whole source (or the given part of it) to the display surface at a screen position.
// Positions are SDL's 16-bit rectangle coordinates.
void blitToScreen(SDL_Surface* source, SDL_Rect* part, int x, int y);

class Image {
public:
    Image() = default;
    explicit Image(const std::string& path);

    void load(const std::string& path);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    SDL_Surface* getSurface() const { return surface.get(); }
    bool isEmpty() const { return !surface; }
    // Lets go of this copy's share of the surface; the size stays as it was.
    void free();

private:
    int width = 0;
    int height = 0;
    SurfaceRef surface;
};

#endif
