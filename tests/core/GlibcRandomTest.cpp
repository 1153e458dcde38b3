#include "core/GlibcRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The tests run on Linux, against the GNU C library's own rand().
TEST(GlibcRandom, DrawsWhatTheCLibraryDrawsForTheSameSeed) {
    // 0 (taken as 1), small seeds, a time of day, and seeds that are negative as 32-bit ints.
    for (unsigned seed : {0u, 1u, 2u, 42u, 1765432101u, 0x80000000u, 0xFFFFFFFFu}) {
        std::srand(seed);
        GlibcRandom random(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << ", draw " << i;
        }
    }
}

TEST(GlibcRandom, ReseedingStartsTheSequenceAgain) {
    GlibcRandom random(7);
    const int first = random.next();
    random.next();
    random.reseed(7);
    EXPECT_EQ(random.next(), first);
}
