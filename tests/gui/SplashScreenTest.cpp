/*
 * Runs the splash sequence in a running game whose clock is set per frame. Logos change at fixed
 * marks counted from construction at 0 ms, and a released Return skips to the next logo. The theme
 * starts with the last logo unless music is already playing, and the last mark or skip leads to
 * Title.
 */
#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

namespace {
class SplashScreenTest : public ::testing::Test {
protected:
    const SplashScreen& splash() const { return *run.app.getResources()->getSplashScreen(); }
    test::RunningGame run;  // the splash screen was built at 0 ms
};
}  // namespace

TEST_F(SplashScreenTest, EachLogoEndsAtItsOwnMarkEvenAfterASkip) {
    // Return is held at 967 ms, so nothing changes until it is let go.
    run.frameAt(967, {SDLK_RETURN});
    EXPECT_EQ(splash().getIndex(), 0);
    run.frameAt(1000);  // Return let go: the second logo
    EXPECT_EQ(splash().getIndex(), 1);
    // The clock is not restarted: the second logo stays until 6000 ms, not 4000 ms.
    run.frameAt(4001);
    EXPECT_EQ(splash().getIndex(), 1);
    run.frameAt(6000);
    EXPECT_EQ(splash().getIndex(), 1);
    // -1 means no track is current yet.
    EXPECT_EQ(music.getCurrent(), -1);
    run.frameAt(6001);
    EXPECT_EQ(splash().getIndex(), 2);
    EXPECT_EQ(music.getCurrent(), 0);  // the theme comes with the game's own logo
    EXPECT_EQ(game.state, Splash);
    run.frameAt(9000);
    EXPECT_EQ(game.state, Splash);
    run.frameAt(9001);
    EXPECT_EQ(game.state, Title);
}

TEST_F(SplashScreenTest, SkippingToTheLastLogoStartsTheThemeAtOnce) {
    run.tap(SDLK_RETURN);
    EXPECT_EQ(splash().getIndex(), 1);
    EXPECT_EQ(music.getCurrent(), -1);
    run.tap(SDLK_RETURN);
    EXPECT_EQ(splash().getIndex(), 2);
    EXPECT_EQ(music.getCurrent(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    run.tap(SDLK_RETURN);
    EXPECT_EQ(game.state, Title);
    EXPECT_EQ(music.getCurrent(), 0);
}

TEST_F(SplashScreenTest, MusicAlreadyPlayingIsLeftAlone) {
    // The assertion makes sure Desert is playing before the skips.
    ASSERT_TRUE(music.play(Music::Desert));
    run.tap(SDLK_RETURN);
    run.tap(SDLK_RETURN);
    EXPECT_EQ(splash().getIndex(), 2);
    EXPECT_EQ(music.getCurrent(), Music::Desert);
}

TEST_F(SplashScreenTest, OtherKeysDoNotSkip) {
    for (int key : {SDLK_SPACE, SDLK_ESCAPE, SDLK_RIGHT}) run.tap(key);
    EXPECT_EQ(splash().getIndex(), 0);
    EXPECT_EQ(game.state, Splash);
}

TEST(SplashScreen, LogoIsCentredOnBlack) {
    SplashScreen splash;
    splash.addImage(test::makeImage(100, 50, 0xff0000ff));
    // A blue fill makes it visible that draw blackens the whole display, not only the area around
    // the logo.
    test::clearScreen(0x0000ff);
    splash.draw();
    // 160 - 100 / 2 = 110 and 120 - 50 / 2 = 95.
    EXPECT_EQ(test::pixelAt(110, 95), 0xff0000u);
    // 110 + 100 - 1 = 209 and 95 + 50 - 1 = 144, the logo's last column and row.
    EXPECT_EQ(test::pixelAt(209, 144), 0xff0000u);
    EXPECT_EQ(test::pixelAt(109, 95), 0u);
    EXPECT_EQ(test::pixelAt(110, 94), 0u);
    EXPECT_EQ(test::pixelAt(210, 144), 0u);
    EXPECT_EQ(test::pixelAt(0, 0), 0u);
    EXPECT_EQ(test::pixelAt(319, 239), 0u);
}
