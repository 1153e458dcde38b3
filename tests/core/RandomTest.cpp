/*
 * Checks randomIntFrom, which maps a draw r in 0..32767 onto lo..hi, and that randomInt stays in
 * its range after seeding with std::srand.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(RandomInt, FollowsTheFifteenBitFormula) {
    struct Case {
        int r, lo, hi, expected;
    };
    // The cases fit lo + r * (hi - lo + 1) / 32768 truncated: 4681 * 7 = 32767 gives 0, 4682 * 7 =
    // 32774 gives 1.
    const Case cases[] = {
        {0, 3, 3, 3},     {32767, 3, 3, 3},  {0, 0, 1, 0},       {16383, 0, 1, 0},
        {16384, 0, 1, 1}, {32767, 0, 1, 1},  {32767, 0, 6, 6},   {0, -5, 5, -5},
        {32767, -5, 5, 5}, {4681, 0, 6, 0},  {4682, 0, 6, 1},    {32767, 0, 65535, 65534},
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomIntFrom(c.r, c.lo, c.hi), c.expected) << c.r << " " << c.lo << ".." << c.hi;
}

TEST(RandomInt, StaysInRangeForEveryDraw) {
    for (int r = 0; r <= 32767; ++r) {
        const int v = randomIntFrom(r, 0, 40);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 40);
    }
    std::srand(7);
    for (int i = 0; i < 10000; ++i) {
        const int v = randomInt(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 6);
    }
}

TEST(RandomInt, DrawsEachValueAboutEquallyOften) {
    int counts[7] = {};
    // Every r once: 32768 draws over seven values, and 7 * 4681 = 32767, so one value gets a
    // single extra draw.
    for (int r = 0; r <= 32767; ++r) ++counts[randomIntFrom(r, 0, 6)];
    for (int count : counts) {
        EXPECT_GE(count, 4681);
        EXPECT_LE(count, 4682);
    }
}
