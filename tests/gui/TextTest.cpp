/*
 * Checks Text sizing and drawing with a real TrueType font: each line is drawn on a cleared
 * display, and every lit pixel must fall inside a box of its measured size at its position. Empty
 * strings and a null font yield no picture. Recolouring builds a new surface while copies keep
 * their own share, and negative positions are clipped.
 */
#include "Support.h"
#include "gui/Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr int Points = 12;

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

// The handle is null when the font fails to open, which each test asserts before use.
FontHandle openFont() { return FontHandle(TTF_OpenFont(test::fontFile(false).c_str(), Points)); }

// Every pixel of the display that differs from the cleared background lies inside the box.
bool drawnOnlyInside(int left, int top, int width, int height, int* inside) {
    *inside = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (test::pixelAt(x, y) == 0) continue;
            if (x < left || x >= left + width || y < top || y >= top + height) return false;
            ++*inside;
        }
    }
    return true;
}

std::string pixelsOf(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    // pitch * h bytes take in each row's padding too, so two pictures compare equal only if their
    // whole buffers match.
    std::string bytes(static_cast<const char*>(surface->pixels),
                      static_cast<std::size_t>(surface->pitch) * surface->h);
    SDL_UnlockSurface(surface);
    return bytes;
}
}  // namespace

TEST(Text, EmptyLineMeasuresNothingAndDrawsNothing) {
    FontHandle font = openFont();
    ASSERT_TRUE(font);
    Text empty(16, 208, "", font.get(), white);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getSurface(), nullptr);
    test::clearScreen();
    empty.draw();
    int drawn = 0;
    EXPECT_TRUE(drawnOnlyInside(0, 0, 0, 0, &drawn));
}

TEST(Text, DrawsInsideItsMeasuredBoxAtItsPosition) {
    FontHandle font = openFont();
    ASSERT_TRUE(font);
    Text line(40, 60, "Volume", font.get(), white);
    ASSERT_GT(line.getWidth(), 0);
    ASSERT_GT(line.getHeight(), 0);
    test::clearScreen();
    line.draw();
    int drawn = 0;
    EXPECT_TRUE(drawnOnlyInside(40, 60, line.getWidth(), line.getHeight(), &drawn));
    EXPECT_GT(drawn, 20);
}

TEST(Text, SameColourAgainGivesTheSamePictureAndSize) {
    FontHandle font = openFont();
    ASSERT_TRUE(font);
    Text label(0, 0, "Autosave", font.get(), black);
    const int width = label.getWidth();
    const int height = label.getHeight();
    const std::string before = pixelsOf(label.getSurface());
    label.setColor(black);
    EXPECT_EQ(label.getWidth(), width);
    EXPECT_EQ(label.getHeight(), height);
    ASSERT_NE(label.getSurface(), nullptr);
    EXPECT_EQ(pixelsOf(label.getSurface()), before);
}

TEST(Text, CopyKeepsDrawingAfterTheOriginalIsRecoloured) {
    FontHandle font = openFont();
    ASSERT_TRUE(font);
    Text original(10, 10, "Fullscreen", font.get(), white);
    const Text copy = original;
    original.setColor(black);
    // Recolouring gives the original a fresh surface, so the copy still points at the old one.
    ASSERT_NE(copy.getSurface(), original.getSurface());
    test::clearScreen();
    copy.draw();  // its surface is still alive: the copy holds a share of it
    int drawn = 0;
    EXPECT_TRUE(drawnOnlyInside(10, 10, copy.getWidth(), copy.getHeight(), &drawn));
    EXPECT_GT(drawn, 20);
}

TEST(Text, MissingFontMeasuresNothingAndDrawsNothing) {
    Text line(10, 10, "Credits", nullptr, white);
    EXPECT_EQ(line.getWidth(), 0);
    EXPECT_EQ(line.getHeight(), 0);
    // setColor without a font still leaves nothing to draw.
    line.setColor(black);
    test::clearScreen();
    line.draw();
    int drawn = 0;
    EXPECT_TRUE(drawnOnlyInside(0, 0, 0, 0, &drawn));
}

TEST(Text, NegativePositionShowsOnlyTheRightPart) {
    FontHandle font = openFont();
    ASSERT_TRUE(font);
    Text line(0, 50, "Options", font.get(), white);
    line.x = -line.getWidth() / 2;
    test::clearScreen();
    line.draw();
    int drawn = 0;
    // Half the width plus one covers odd widths: a 45 px line at x -22 still shows columns 0 to
    // 22, which is 23 = 45 / 2 + 1.
    EXPECT_TRUE(drawnOnlyInside(0, 50, line.getWidth() / 2 + 1, line.getHeight(), &drawn));
    EXPECT_GT(drawn, 5);
}
