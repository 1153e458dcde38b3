#include "app/WindowScale.h"

#include <gtest/gtest.h>

TEST(WindowScale, LargestWholeMultipleWithinNinetyPercentOfTheDesktop) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {
        {1920, 1080, 4},  // 1280x960; 5x would be 1200 high, more than 972
        {1366, 768, 2},   // 3x is 720 high, more than 691
        {3840, 2160, 8},
        {2560, 1440, 5},
        {1280, 1024, 3},
        {1024, 768, 2},
        {640, 480, 1},
        {320, 240, 1},   // the game's own size does not fit in 90%: still 1x
        {0, 0, 1},       // unknown desktop
        {3200, 240, 1},  // wide and low: the height decides
        {7680, 4320, 16},
        {1600, 900, 3},  // 90% is 1440x810: 4x is 960 high
        {1778, 1067, 4}, // 90% is 1600.2x960.3: 4x (1280x960) fits exactly
        {1778, 1066, 3}, // 90% is 959.4 high: it no longer does
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}
