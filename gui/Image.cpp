/*
 * Every picture goes through loadPicture. It converts the loaded file to the display's format with
 * alpha and hands the result to a shared owner that frees it with SDL_FreeSurface; Image wraps
 * that owner together with the picture's size.
 */
#include "gui/Image.h"

#include "app/Globals.h"

#include <SDL/SDL_image.h>

#include <cstdio>

SurfaceRef adoptSurface(SDL_Surface* surface) {
    if (!surface) return SurfaceRef();
    return SurfaceRef(surface, SDL_FreeSurface);
}

void loadPicture(const std::string& path, SurfaceRef& surface, int& width, int& height) {
    if (path.empty()) return;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::printf("Failed to load %s because %s\n", path.c_str(), SDL_GetError());
        std::fflush(stdout);
        return;
    }
    // Only the converted copy is kept; the raw load is freed below, whether or not the conversion
    // worked.
    surface = adoptSurface(SDL_DisplayFormatAlpha(loaded));
    if (surface) {
        width = surface->w;
        height = surface->h;
    } else {
        std::printf("Failed to convert to display with alpha %s\n", path.c_str());
        std::fflush(stdout);
    }
    SDL_FreeSurface(loaded);
}

void blitToScreen(SDL_Surface* source, SDL_Rect* part, int x, int y) {
    if (!source || !screen) return;
    SDL_Rect dest;
    dest.x = static_cast<Sint16>(x);
    dest.y = static_cast<Sint16>(y);
    // SDL_BlitSurface reads only x and y from the destination, so width and height are zero.
    dest.w = 0;
    dest.h = 0;
    SDL_BlitSurface(source, part, screen, &dest);
}

Image::Image(const std::string& path) { load(path); }

void Image::load(const std::string& path) { loadPicture(path, surface, width, height); }

void Image::free() { surface.reset(); }
