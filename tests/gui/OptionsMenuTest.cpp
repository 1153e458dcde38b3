/*
 * Drives the options menu through a running game, tapping or holding keys frame by frame and
 * reading back its row, label colours, volume slider and two checkboxes. Most keys act on the
 * frame they are let go, not while held. The full-screen tests swap the menu's video-mode call for
 * refuseFullscreen, which records each requested flag set, so the windowed fallback can be seen.
 */
#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <vector>

namespace {
// Only red and green are compared, which is enough to tell the white highlight from the black of
// the other labels.
bool isWhite(const Text& label) { return label.getColor().r == 255 && label.getColor().g == 255; }
bool isBlack(const Text& label) { return label.getColor().r == 0 && label.getColor().g == 0; }

class OptionsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.state = Options;
        options = run.app.getResources()->getOptionsMenu();
    }
    test::RunningGame run;
    OptionsMenu* options = nullptr;
};

// A display that refuses full screen and records every mode asked for.
std::vector<Uint32> modesAsked;
// Logs the flags before deciding, so a refused full-screen request still shows up in modesAsked;
// windowed requests go on to the real SDL call.
SDL_Surface* refuseFullscreen(int width, int height, int depth, Uint32 flags) {
    modesAsked.push_back(flags);
    if (flags & SDL_FULLSCREEN) return nullptr;
    return SDL_SetVideoMode(width, height, depth, flags);
}
}  // namespace

TEST_F(OptionsMenuTest, DownStopsAtTheLastRowWithOnlyItsLabelWhite) {
    EXPECT_TRUE(isWhite(options->getLabel(0)));
    EXPECT_TRUE(isBlack(options->getLabel(1)));
    // Three taps on three rows: the third finds the cursor already on row 2 and leaves it there.
    for (int i = 0; i < 3; ++i) run.tap(SDLK_DOWN);
    EXPECT_EQ(options->getRow(), 2);
    EXPECT_TRUE(isBlack(options->getLabel(0)));
    EXPECT_TRUE(isBlack(options->getLabel(1)));
    EXPECT_TRUE(isWhite(options->getLabel(2)));
    run.tap(SDLK_UP);
    EXPECT_EQ(options->getRow(), 1);
    EXPECT_TRUE(isWhite(options->getLabel(1)));
    EXPECT_TRUE(isBlack(options->getLabel(2)));
    run.tap(SDLK_UP);
    run.tap(SDLK_UP);
    EXPECT_EQ(options->getRow(), 0);
    EXPECT_EQ(game.state, Options);
}

TEST_F(OptionsMenuTest, HeldDownMovesOnlyWhenLetGo) {
    for (int i = 0; i < 4; ++i) run.frame({SDLK_DOWN});
    EXPECT_EQ(options->getRow(), 0);
    run.frame();
    EXPECT_EQ(options->getRow(), 1);
}

TEST_F(OptionsMenuTest, EscapeAndDownLetGoTogetherBothAct) {
    run.frame({SDLK_ESCAPE, SDLK_DOWN});
    // Any effects already playing are stopped, so the check below sees only what the release frame
    // starts: a single effect 1.
    test::stopEffects();
    run.frame();
    EXPECT_EQ(game.state, Title);
    EXPECT_EQ(options->getRow(), 1);
    EXPECT_EQ(test::effectsPlaying(), std::vector<int>{1});
}

TEST_F(OptionsMenuTest, VolumeFollowsHeldArrowsAndStopsAtTheEnds) {
    // Each held frame moves the volume. The steps match 128 / 100 * 5 = 5 in integer arithmetic,
    // and 125 + 5 stops at the maximum of 128.
    const int expected[] = {105, 110, 115, 120, 125, 128, 128};
    for (int value : expected) {
        run.frame({SDLK_RIGHT});
        EXPECT_EQ(options->getSlider(0).getValue(), value);
        // Mix_VolumeMusic(-1) only reads the music volume, which shows that the slider value
        // reached the mixer.
        EXPECT_EQ(Mix_VolumeMusic(-1), value);
    }
    run.frame({SDLK_LEFT, SDLK_RIGHT});  // both act: down 5, then up 5
    EXPECT_EQ(options->getSlider(0).getValue(), 128);
    run.frame({SDLK_LEFT});
    EXPECT_EQ(options->getSlider(0).getValue(), 123);
    // Only the volume row listens to the arrows.
    run.tap(SDLK_DOWN);
    run.frame({SDLK_LEFT});
    EXPECT_EQ(options->getSlider(0).getValue(), 123);
}

TEST_F(OptionsMenuTest, ReturnFlipsAutosave) {
    run.tap(SDLK_DOWN);
    run.tap(SDLK_DOWN);
    // The autosave global starts set, matching the checked box.
    ASSERT_TRUE(autosave);
    run.frame({SDLK_RETURN});
    EXPECT_TRUE(options->getCheckbox(1).checked);  // not while held
    run.frame();
    EXPECT_FALSE(options->getCheckbox(1).checked);
    EXPECT_FALSE(autosave);
    run.tap(SDLK_RETURN);
    EXPECT_TRUE(options->getCheckbox(1).checked);
    EXPECT_TRUE(autosave);
    EXPECT_FALSE(options->getCheckbox(0).checked);
}

// One Down reaches row 1, the full-screen checkbox; the second Return must bring back the 320 by
// 240 window.
TEST_F(OptionsMenuTest, ReturnTogglesFullScreenAndBack) {
    run.tap(SDLK_DOWN);
    run.tap(SDLK_RETURN);
    EXPECT_TRUE(options->getCheckbox(0).checked);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->flags & SDL_FULLSCREEN);
    run.tap(SDLK_RETURN);
    EXPECT_FALSE(options->getCheckbox(0).checked);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
}

TEST_F(OptionsMenuTest, RefusedFullScreenKeepsTheWindowAndTheCheckbox) {
    options->setVideoModeFunction(refuseFullscreen);
    modesAsked.clear();
    run.tap(SDLK_DOWN);
    run.tap(SDLK_RETURN);
    EXPECT_FALSE(options->getCheckbox(0).checked);
    // Full screen is asked for first. When it is refused, the menu asks for the windowed mode
    // again and leaves the checkbox clear.
    const std::vector<Uint32> expected = {OptionsMenu::FullscreenFlags, OptionsMenu::WindowedFlags};
    EXPECT_EQ(modesAsked, expected);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    // The game goes on drawing into the display.
    run.frame();
    EXPECT_EQ(game.state, Options);
}

TEST_F(OptionsMenuTest, BuiltWithTheGamesRowsAndStartingValues) {
    EXPECT_EQ(options->getTitle().x, 96);
    EXPECT_EQ(options->getTitle().y, 16);
    const int labelYs[] = {94, 140, 180};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(options->getLabel(i).x, 16);
        EXPECT_EQ(options->getLabel(i).y, labelYs[i]);
    }
    EXPECT_EQ(options->getSlider(0).x, 100);
    EXPECT_EQ(options->getSlider(0).y, 100);
    // The volume starts at 100 of 128, the starting point of the volume test above.
    EXPECT_EQ(options->getSlider(0).getValue(), 100);
    EXPECT_EQ(options->getSlider(0).getMax(), 128);
    EXPECT_EQ(options->getCheckbox(0).y, 140);
    EXPECT_EQ(options->getCheckbox(1).y, 180);
    EXPECT_FALSE(options->getCheckbox(0).checked);
    EXPECT_TRUE(options->getCheckbox(1).checked);
}
