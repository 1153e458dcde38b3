#include "Support.h"
#include "app/App.h"

#include <gtest/gtest.h>

namespace {
Uint32 pushQuit(Uint32, void*) {
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}
}  // namespace

// The real loop, paced by the real clock, ends after the frame in which the window closed.
TEST(App, LoopRunsUntilTheWindowClosesAndEndsWithZero) {
    App app;
    ASSERT_TRUE(app.startup()) << app.errorMessage();
    app.createResources();
    SDL_TimerID timer = SDL_AddTimer(150, pushQuit, nullptr);
    const Uint32 before = SDL_GetTicks();
    const int status = app.run();
    const Uint32 spent = SDL_GetTicks() - before;
    SDL_RemoveTimer(timer);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(game.running);
    EXPECT_GE(spent, 150u);  // several paced frames ran before the quit arrived
    app.shutdown();
}

TEST(App, FrameDrawsTheClearColourForAStateWithoutScreen) {
    App app;
    ASSERT_TRUE(app.startup()) << app.errorMessage();
    game.state = 99;  // no such screen: nothing is updated or drawn over the clear
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(test::pixelAt(0, 0), 0x00137fu);
    EXPECT_EQ(test::pixelAt(319, 239), 0x00137fu);
    app.shutdown();
}
