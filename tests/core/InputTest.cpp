#include "Support.h"

#include <gtest/gtest.h>

TEST(Input, ReportsHeldKeysAndOneReleasePerPress) {
    input.init();
    struct Frame {
        bool held;
        bool down;
        bool released;
    };
    // down, down, up, up: the release shows once, on the frame after the key goes up.
    const Frame frames[] = {{true, true, false}, {true, true, false}, {false, false, true},
                            {false, false, false}};
    for (const Frame& f : frames) {
        test::releaseAllKeys();
        test::setKey(SDLK_SPACE, f.held);
        input.update();
        EXPECT_EQ(input.isDown(SDLK_SPACE), f.down);
        EXPECT_EQ(input.wasReleased(SDLK_SPACE), f.released);
    }
}

TEST(Input, FirstFrameReportsNoRelease) {
    input.init();
    test::releaseAllKeys();
    input.update();
    for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
        EXPECT_FALSE(input.wasReleased(key)) << key;
}

TEST(Input, KeysSurviveTheEventDrain) {
    input.init();
    test::setKey(SDLK_RIGHT, true);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    input.update();
    EXPECT_TRUE(input.isDown(SDLK_RIGHT));
    test::releaseAllKeys();
}

TEST(Input, SymbolsOutsideTheSnapshotAreNeverDown) {
    input.init();
    test::frameKeys({SDLK_LEFT});
    EXPECT_FALSE(input.isDown(-1));
    EXPECT_FALSE(input.isDown(100000));
    EXPECT_FALSE(input.wasReleased(100000));
}

TEST(Input, FreedInputAnswersFalse) {
    input.init();
    test::frameKeys({SDLK_LEFT});
    input.free();
    EXPECT_FALSE(input.isDown(SDLK_LEFT));
    input.init();
}
