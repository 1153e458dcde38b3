#include "tools/replay/PngWriter.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(PngWriter, ChecksumsMatchTheirPublishedCheckValues) {
    const std::string digits = "123456789";
    const auto* d = reinterpret_cast<const unsigned char*>(digits.data());
    EXPECT_EQ(png::crc32(d, digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(png::adler32(reinterpret_cast<const unsigned char*>(word.data()), word.size()), 0x11E60398u);
    EXPECT_EQ(png::adler32(nullptr, 0), 1u);
    EXPECT_EQ(png::crc32(nullptr, 0), 0u);
}

// Pictures of several kinds: the decoder of SDL_image (libpng and zlib, written elsewhere)
// must give back every pixel exactly.
struct Picture {
    const char* name;
    int width;
    int height;
    std::vector<unsigned char> (*paint)(int width, int height);
};

std::vector<unsigned char> flat(int w, int h) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {0, 19, 127});
    return rgb;
}

// Gradients, flat bands longer than a deflate match and than its 32 KiB window, and noise
// that defeats every filter.
std::vector<unsigned char> mixed(int w, int h) {
    std::vector<unsigned char> rgb;
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            if (y < h / 3) rgb.insert(rgb.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y * 3), 200});
            else if (y < 2 * h / 3) rgb.insert(rgb.end(), {90, 60, static_cast<unsigned char>(x / 64)});
            else rgb.insert(rgb.end(), {static_cast<unsigned char>(noise >> 24), static_cast<unsigned char>(noise >> 16), static_cast<unsigned char>(noise >> 8)});
        }
    }
    return rgb;
}

class PngRoundTrip : public ::testing::TestWithParam<Picture> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const Picture& p = GetParam();
    const std::vector<unsigned char> rgb = p.paint(p.width, p.height);
    const std::vector<unsigned char> file = png::encodeRgb(p.width, p.height, rgb);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(0, std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8));

    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* decoded = IMG_Load_RW(in, 1);
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    ASSERT_EQ(decoded->w, p.width);
    ASSERT_EQ(decoded->h, p.height);
    EXPECT_EQ(png::surfaceRgb(decoded), rgb);
    SDL_FreeSurface(decoded);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip,
                         ::testing::Values(Picture{"OnePixel", 1, 1, flat},
                                           Picture{"SmallMixed", 7, 5, mixed},
                                           Picture{"LongFlatRows", 1500, 40, flat},
                                           Picture{"WideMixed", 400, 150, mixed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriter, FlatPicturesCompressFarBelowTheirRawSize) {
    const int w = 640, h = 480;
    const std::vector<unsigned char> file = png::encodeRgb(w, h, flat(w, h));
    EXPECT_LT(file.size(), static_cast<std::size_t>(w * h * 3 / 50));
}

TEST(PngWriter, WritesTheDisplaySurfaceToAFileThatLoadsBack) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 24, 32, 0x00ff0000, 0x0000ff00,
                                                0x000000ff, 0);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 10, 20, 30));
    SDL_Rect corner = {0, 0, 8, 8};
    SDL_FillRect(surface, &corner, SDL_MapRGB(surface->format, 250, 128, 0));
    const std::string path = ::testing::TempDir() + "png_writer_surface.png";
    ASSERT_TRUE(png::writeSurface(surface, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    const std::vector<unsigned char> rgb = png::surfaceRgb(loaded);
    EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 3), (std::vector<unsigned char>{250, 128, 0}));
    EXPECT_EQ(std::vector<unsigned char>(rgb.end() - 3, rgb.end()), (std::vector<unsigned char>{10, 20, 30}));
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(png::writeSurface(surface, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(png::writeSurface(nullptr, path));
    SDL_FreeSurface(surface);
}

}  // namespace
