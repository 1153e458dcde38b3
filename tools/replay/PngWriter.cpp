/*
 * Turns an SDL surface into packed 8-bit RGB bytes and hands them to libpng's simplified write
 * API. surfaceRgb decodes each pixel through the surface's own format, so one path serves every
 * pixel depth. writeSurface depends on that buffer holding exactly width × 3 bytes per row, top
 * row first, with no padding.
 */
#include "tools/replay/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace png {

namespace {
constexpr int BytesPerPixel = 3;  // 8-bit red, green and blue
}  // namespace

std::vector<unsigned char> surfaceRgb(SDL_Surface* surface) {
    std::vector<unsigned char> rgb;
    if (!surface) return rgb;
    // Reserving the final size keeps the inserts below from reallocating: 320 × 240 pixels need
    // 230,400 bytes.
    rgb.reserve(static_cast<std::size_t>(surface->w) * surface->h * BytesPerPixel);
    SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value, row + x * bpp, bpp);  // native byte order, as SDL stores it
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    SDL_UnlockSurface(surface);
    return rgb;
}

bool writeSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    const std::vector<unsigned char> rgb = surfaceRgb(surface);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = PNG_FORMAT_RGB;
    // The row stride is width × 3 because surfaceRgb packs its rows tightly, unlike the surface's
    // own pitch.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                                 surface->w * BytesPerPixel, nullptr) != 0;
    if (!written) std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return written;
}

}  // namespace png
