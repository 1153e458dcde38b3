#include "tools/replay/PngWriter.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pictures of several kinds in several pixel formats, written to a file and read back by
// SDL_image's decoder, must give back every pixel exactly.
struct Picture {
    const char* name;
    int width;
    int height;
    std::vector<unsigned char> (*paint)(int width, int height);
    int depth;  // bits per pixel of the surface written
    Uint32 redMask, greenMask, blueMask;
};

std::vector<unsigned char> flat(int w, int h) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {0, 19, 127});
    return rgb;
}

// Gradients, long flat bands and noise; no two neighbouring rows alike, so that rows written
// with a wrong length or offset show.
std::vector<unsigned char> mixed(int w, int h) {
    std::vector<unsigned char> rgb;
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            if (y < h / 3) rgb.insert(rgb.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y * 3), 200});
            else if (y < 2 * h / 3) rgb.insert(rgb.end(), {90, static_cast<unsigned char>(y), static_cast<unsigned char>(x / 64)});
            else rgb.insert(rgb.end(), {static_cast<unsigned char>(noise >> 24), static_cast<unsigned char>(noise >> 16), static_cast<unsigned char>(noise >> 8)});
        }
    }
    return rgb;
}

SDL_Surface* surfaceOf(const Picture& p, const std::vector<unsigned char>& rgb) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, p.width, p.height, p.depth, p.redMask, p.greenMask,
                                          p.blueMask, 0);
    if (!s) return nullptr;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = &rgb[static_cast<std::size_t>(y * p.width + x) * 3];
            SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(s, &dot, SDL_MapRGB(s->format, c[0], c[1], c[2]));
        }
    }
    return s;
}

// The pixels of a loaded picture, copied by SDL's own blit into 0x00RRGGBB words, apart from
// the writer's code.
std::vector<unsigned char> pixelsOf(SDL_Surface* loaded) {
    SDL_Surface* xrgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x00ff0000, 0x0000ff00,
                                             0x000000ff, 0);
    std::vector<unsigned char> rgb;
    if (!xrgb) return rgb;
    SDL_BlitSurface(loaded, nullptr, xrgb, nullptr);
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(xrgb->pixels) + y * xrgb->pitch);
        for (int x = 0; x < xrgb->w; ++x)
            rgb.insert(rgb.end(), {static_cast<unsigned char>(row[x] >> 16), static_cast<unsigned char>(row[x] >> 8),
                                   static_cast<unsigned char>(row[x])});
    }
    SDL_FreeSurface(xrgb);
    return rgb;
}

class PngRoundTrip : public ::testing::TestWithParam<Picture> {};

TEST_P(PngRoundTrip, ReadsBackAsTheSamePixels) {
    const Picture& p = GetParam();
    const std::vector<unsigned char> rgb = p.paint(p.width, p.height);
    SDL_Surface* surface = surfaceOf(p, rgb);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    const std::string path = ::testing::TempDir() + "png_writer_" + p.name + ".png";
    ASSERT_TRUE(png::writeSurface(surface, path));
    SDL_FreeSurface(surface);

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    ASSERT_EQ(loaded->w, p.width);
    ASSERT_EQ(loaded->h, p.height);
    EXPECT_TRUE(pixelsOf(loaded) == rgb);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
}

// The display's 32-bit format (as the screenshots are taken), the same with red and blue
// swapped, and 24-bit pixels whose rows are padded to whole words.
INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip,
    ::testing::Values(Picture{"OnePixel", 1, 1, flat, 32, 0x00ff0000, 0x0000ff00, 0x000000ff},
                      Picture{"SmallMixed", 7, 5, mixed, 32, 0x00ff0000, 0x0000ff00, 0x000000ff},
                      Picture{"LongFlatRows", 1500, 40, flat, 32, 0x00ff0000, 0x0000ff00, 0x000000ff},
                      Picture{"WideMixed", 400, 150, mixed, 32, 0x00ff0000, 0x0000ff00, 0x000000ff},
                      Picture{"BlueFirst", 33, 17, mixed, 32, 0x000000ff, 0x0000ff00, 0x00ff0000},
                      Picture{"ThreeBytesPadded", 13, 11, mixed, 24, 0x00ff0000, 0x0000ff00, 0x000000ff}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriter, RefusesWhatItCannotWrite) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(png::writeSurface(surface, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(png::writeSurface(nullptr, ::testing::TempDir() + "png_writer_none.png"));
    SDL_FreeSurface(surface);
}

}  // namespace
