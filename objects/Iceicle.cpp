#include "objects/Iceicle.h"

namespace {
constexpr int IcicleRelease = 15;  // px between left edges, horizontally only
}  // namespace

Iceicle::Iceicle(int x, int y, const Image& image)
    : Boulder(x, y, image, Fall{IcicleRelease, 0, false}) {}
