#include "core/Random.h"

#include <cstdint>
#include <cstdlib>

int randomIntFrom(int r, int lo, int hi) {
    // The product wraps like a 32-bit int for ranges wider than 65536, which no caller uses.
    const std::int32_t p = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(hi - lo + 1));
    const float scale = 3.0517578e-5f;  // 1 / 32768
    return static_cast<int>(static_cast<float>(p) * scale) + lo;
}

int randomInt(int lo, int hi) { return randomIntFrom(std::rand() & 32767, lo, hi); }

#if defined(__EMSCRIPTEN__) || defined(_WIN32)
#include "core/GlibcRandom.h"

// The browser's and Windows' C libraries have generators of their own: the game's rand() and
// srand() are the Linux game's instead, so that the same seed plays the same game (a run
// recorded on one replays on the others).
namespace {
GlibcRandom& generator() {
    static GlibcRandom random;
    return random;
}
}  // namespace

extern "C" void srand(unsigned seed) { generator().reseed(seed); }
extern "C" int rand() { return generator().next(); }
#endif
