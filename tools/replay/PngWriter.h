#ifndef RONDIVALE_TOOLS_REPLAY_PNGWRITER_H
#define RONDIVALE_TOOLS_REPLAY_PNGWRITER_H

// Screenshots and map previews as PNG files (SDL 1.2 itself only saves BMP), written by libpng:
// 8-bit RGB, whatever the surface's own pixel format.

#include <SDL/SDL.h>

#include <string>
#include <vector>

namespace png {

// The pixels of any SDL surface as RGB bytes (red, green, blue), row by row from the top,
// through its own pixel format.
std::vector<unsigned char> surfaceRgb(SDL_Surface* surface);

// Writes the surface as a PNG file; false, with a reason on standard error and nothing
// promised about the file, when it cannot be written.
bool writeSurface(SDL_Surface* surface, const std::string& path);

}  // namespace png

#endif
