#include "app/WindowScale.h"

#include <algorithm>

namespace {
constexpr int GameWidth = 320;   // px
constexpr int GameHeight = 240;  // px
constexpr int UsablePercent = 90;  // of the desktop's width and height
}  // namespace

int windowScale(int desktopWidth, int desktopHeight) {
    const int byWidth = desktopWidth * UsablePercent / 100 / GameWidth;
    const int byHeight = desktopHeight * UsablePercent / 100 / GameHeight;
    return std::max(1, std::min(byWidth, byHeight));
}
