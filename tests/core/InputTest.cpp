#include "Support.h"
#include "app/App.h"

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

namespace {
PadState padHolding(std::initializer_list<int> held, int stickX = 0) {
    PadState pad;
    for (int b : held) pad.buttons |= 1u << b;
    pad.stickX = static_cast<Sint16>(stickX);
    return pad;
}
}  // namespace

TEST(Input, PadButtonIsDownAndReleasedOnceLikeAKey) {
    input.init();
    test::releaseAllKeys();
    struct Frame {
        bool held;
        bool down;
        bool released;
    };
    const Frame frames[] = {{true, true, false}, {true, true, false}, {false, false, true},
                            {false, false, false}};
    for (const Frame& f : frames) {
        input.update(PadScreen::Title, f.held ? padHolding({PadA}) : PadState());
        EXPECT_EQ(input.isDown(SDLK_RETURN), f.down);
        EXPECT_EQ(input.wasReleased(SDLK_RETURN), f.released);
    }
}

TEST(Input, LettingGoOfAWhileSpaceIsHeldReleasesNothing) {
    input.init();
    test::releaseAllKeys();
    test::setKey(SDLK_SPACE, true);
    input.update(PadScreen::Play, padHolding({PadA}));
    input.update(PadScreen::Play, PadState());
    EXPECT_TRUE(input.isDown(SDLK_SPACE));
    EXPECT_FALSE(input.wasReleased(SDLK_SPACE));
    EXPECT_TRUE(input.wasReleased(SDLK_RETURN));  // the keyboard's Return was never held
    test::setKey(SDLK_SPACE, false);
    input.update(PadScreen::Play, PadState());
    EXPECT_TRUE(input.wasReleased(SDLK_SPACE));
}

TEST(Input, TheKeyboardsReleaseWaitsForThePad) {
    input.init();
    test::releaseAllKeys();
    test::setKey(SDLK_RIGHT, true);
    input.update(PadScreen::Play, padHolding({PadRight}));
    test::setKey(SDLK_RIGHT, false);
    input.update(PadScreen::Play, padHolding({PadRight}));
    EXPECT_TRUE(input.isDown(SDLK_RIGHT));
    EXPECT_FALSE(input.wasReleased(SDLK_RIGHT));
}

TEST(Input, StickAndDpadTogetherReleaseOnlyWhenBothLetGo) {
    input.init();
    test::releaseAllKeys();
    input.update(PadScreen::Pause, padHolding({PadLeft}, -30000));
    input.update(PadScreen::Pause, padHolding({}, -30000));  // the d-pad let go, the stick not
    EXPECT_TRUE(input.isDown(SDLK_LEFT));
    EXPECT_FALSE(input.wasReleased(SDLK_LEFT));
    input.update(PadScreen::Pause, padHolding({}, -StickDeadZone));  // back inside the dead zone
    EXPECT_FALSE(input.isDown(SDLK_LEFT));
    EXPECT_TRUE(input.wasReleased(SDLK_LEFT));
}

TEST(Input, BHeldIntoTheTitleMenuNeverReleasesEscape) {
    // B held on the options screen holds Escape; the keyboard's Escape takes the game to the
    // title menu meanwhile. Letting go of B there must not quit the game.
    input.init();
    test::releaseAllKeys();
    input.update(PadScreen::Options, padHolding({PadB}));
    EXPECT_TRUE(input.isDown(SDLK_ESCAPE));
    input.update(PadScreen::Title, padHolding({PadB}));
    EXPECT_FALSE(input.wasReleased(SDLK_ESCAPE));
    input.update(PadScreen::Title, PadState());
    EXPECT_FALSE(input.wasReleased(SDLK_ESCAPE));
}

TEST(Input, ThePadsOwnKeyIsInTheSnapshot) {
    input.init();
    test::releaseAllKeys();
    input.update(PadScreen::Pause, padHolding({PadStart}));
    input.update(PadScreen::Pause, PadState());
    EXPECT_TRUE(input.wasReleased(KeyResume));
    EXPECT_FALSE(input.wasReleased(SDLK_ESCAPE));
}

TEST(Input, TheTouchControlsActAsOneMorePad) {
    // The page's controls go through the pad's bindings: A chooses on the title menu, B never
    // quits from it, Start pauses in play and resumes from the pause menu, and a held button
    // stays held over frames until the page lets go of it.
    input.init();
    test::releaseAllKeys();
    rondivale_touch_pad((1u << PadA) | (1u << PadRight));
    input.update(PadScreen::Title);
    input.update(PadScreen::Title);
    EXPECT_TRUE(input.isDown(SDLK_RETURN));
    EXPECT_TRUE(input.isDown(SDLK_RIGHT));
    rondivale_touch_pad(1u << PadRight);
    input.update(PadScreen::Title);
    EXPECT_TRUE(input.wasReleased(SDLK_RETURN));
    EXPECT_TRUE(input.isDown(SDLK_RIGHT));
    rondivale_touch_pad(1u << PadB);
    input.update(PadScreen::Title);
    EXPECT_FALSE(input.isDown(SDLK_ESCAPE));
    rondivale_touch_pad(1u << PadStart);
    input.update(PadScreen::Play);
    EXPECT_TRUE(input.isDown(SDLK_ESCAPE));
    input.update(PadScreen::Pause);
    rondivale_touch_pad(0);
    input.update(PadScreen::Pause);
    EXPECT_TRUE(input.wasReleased(KeyResume));
    EXPECT_FALSE(input.wasReleased(SDLK_ESCAPE));
    // Bits beyond the pad's buttons are no buttons.
    rondivale_touch_pad(~0u << PadButtonCount);
    input.update(PadScreen::Play);
    for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
        EXPECT_FALSE(input.isDown(key)) << key;
    // A new start forgets the controls.
    rondivale_touch_pad(1u << PadA);
    input.init();
    input.update(PadScreen::Play);
    EXPECT_FALSE(input.isDown(SDLK_SPACE));
}
