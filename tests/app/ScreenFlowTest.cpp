/*
 * Drives the game's screens through the real per-frame update and checks each transition along
 * with the sound it starts, the music, the level, the save file and the dialog records. Keys are
 * held in SDL's key array, and pad buttons are fed to the input update. The fixture's helpers set
 * the screen state directly and select a menu entry, and a key or button tap then acts on it. The
 * tests read the same global records (game, level, music, dialogBox, camera) that the frame
 * updates.
 */
#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"
#include "core/PadMap.h"
#include "gui/PauseMenu.h"
#include "gui/TitleMenu.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Every transition between screens, driven through the real frame with keys held in SDL's key
// array and the virtual clock.
class ScreenFlowTest : public ::testing::Test {
protected:
    // Lets go of a key held in the previous frame and reports the effects it started.
    std::vector<int> release(int key) {
        // The key is down for one frame. Any effect started then is stopped, so the returned list
        // holds only what the release frame started. HeldReturnDoesNothingUntilLetGo shows that a
        // held key changes nothing until it is let go.
        run.frame({key});
        test::stopEffects();
        run.frame();
        return test::effectsPlaying();
    }
    void chooseTitleEntry(int index) {
        // Title entries as these tests use them: 0 opens the story, 1 loads, 2 opens the options,
        // 3 ends the program.
        game.state = Title;
        run.app.getResources()->getTitleMenu()->select(index);
    }
    void choosePauseEntry(int index) {
        // Pause entries as these tests use them: 0 returns to play, 1 saves, 2 opens the options,
        // 3 goes to the title with the level kept.
        game.state = Pause;
        run.app.getResources()->getPauseMenu()->select(index);
    }
    // Play on a map of the list with a hand-placed hero far to the right, so the camera moves.
    void playOnMap(int index) {
        level.loadMap(index);
        // The level is 2000 wide and the hero stands at x 1000, far from the left edge, so the
        // camera's view leaves x 0 after a frame. EscapeInPlay and Credits rely on that before
        // checking that the view is reset.
        builder = std::make_unique<test::LevelBuilder>(2000, 480);
        builder->floor(20, 0, 124);
        Orbo* hero = builder->add(new Orbo(1000, 304, test::makeImage(16, 16), Image()));
        builder->finish();
        level.setPlayer(hero);
        game.state = Play;
    }
    // One update with the pad holding these buttons (and no key), read with the bindings of the
    // screen on at the start of the frame, as the frame loop does.
    void padFrame(std::initializer_list<int> held = {}) {
        PadState pad;
        for (int b : held) pad.buttons |= 1u << b;
        // Keys held by an earlier run.frame are let go, so only the pad buttons count in this
        // update.
        test::releaseAllKeys();
        // The bindings come from the state before updateScreen runs. A button that changes the
        // screen is therefore read with the old screen's bindings, and the new ones apply from the
        // next frame.
        input.update(padScreenFor(game.state), pad);
        run.app.updateScreen();
    }
    void padTap(int button) {
        // The button is down in one update and up in the next, which gives a full press and
        // release.
        padFrame({button});
        padFrame();
    }
    std::vector<Uint32> screenPixels() {
        // The whole 320 by 240 screen, row by row, so that two visits can be compared pixel for
        // pixel.
        std::vector<Uint32> pixels;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) pixels.push_back(test::pixelAt(x, y));
        return pixels;
    }

    // It is declared before run, so the working directory exists before the game is built and
    // outlives it, because members are destroyed in reverse order.
    test::OwnWorkingDir dir{"flow"};  // save.sav stays out of the project
    test::RunningGame run;
    std::unique_ptr<test::LevelBuilder> builder;
    const std::vector<int> select{Sound::Select};
    const std::vector<int> back{Sound::Back};
};
}  // namespace

TEST_F(ScreenFlowTest, NewPlaysTheThemeAndOpensTheStoryWithFreshScenes) {
    // A dialog marked shown and the Cave track playing give "New" something to reset.
    dialogBox.show(3, true, true);
    ASSERT_TRUE(music.play(Music::Cave));
    chooseTitleEntry(0);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Story);
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    EXPECT_FALSE(dialogBox.wasShown(3));
    EXPECT_EQ(dialogBox.getCurrent(), 3);  // what was on screen stays until replaced
}

TEST_F(ScreenFlowTest, HeldReturnDoesNothingUntilLetGo) {
    chooseTitleEntry(0);
    for (int i = 0; i < 10; ++i) run.frame({SDLK_RETURN});
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(test::effectsPlaying().empty());
    run.frame();
    EXPECT_EQ(game.state, Story);
}

TEST_F(ScreenFlowTest, LoadEntersTheSavedMap) {
    // The save holds the map index as text, here 5.
    test::writeFile(SaveFileName, "5");
    dialogBox.show(6, true, true);
    chooseTitleEntry(1);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Play);
    EXPECT_TRUE(level.isLoaded());
    EXPECT_EQ(level.getCurrentMap(), 5);
    EXPECT_FALSE(dialogBox.wasShown(6));
}

TEST_F(ScreenFlowTest, LoadWithoutAUsableSaveStaysOnTheTitle) {
    struct Case {
        const char* content;  // null: no file at all
    };
    // Each of these is refused: no file, two numbers, a word and an empty file.
    const Case cases[] = {{nullptr}, {"18"}, {"-1"}, {"abc"}, {""}};
    for (const Case& c : cases) {
        std::remove(SaveFileName);
        if (c.content) test::writeFile(SaveFileName, c.content);
        dialogBox.show(6, true, true);
        chooseTitleEntry(1);
        EXPECT_EQ(release(SDLK_RETURN), select) << (c.content ? c.content : "no file");
        EXPECT_EQ(game.state, Title) << (c.content ? c.content : "no file");
        EXPECT_FALSE(level.isLoaded());
        EXPECT_TRUE(dialogBox.wasShown(6));  // nothing happened beyond the sound
        // One more frame must not start play without a loaded map.
        run.frame();
        EXPECT_EQ(game.state, Title);  // and no play without a map in the following frames
    }
}

TEST_F(ScreenFlowTest, TitleOptionsAndQuit) {
    chooseTitleEntry(2);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Options);
    EXPECT_EQ(release(SDLK_ESCAPE), back);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(game.running);

    chooseTitleEntry(3);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.state, Title);
}

TEST_F(ScreenFlowTest, EscapeOnTheTitleEndsTheProgram) {
    chooseTitleEntry(0);
    EXPECT_EQ(release(SDLK_ESCAPE), back);
    EXPECT_FALSE(game.running);
}

TEST_F(ScreenFlowTest, EscapeInPlayPausesWithTheCameraBackAtTheOrigin) {
    playOnMap(3);
    run.frame();
    ASSERT_GT(camera.getView().x, 0);
    // While Escape is held the game stays in play. The pause comes with the release in the next
    // frame.
    run.frame({SDLK_ESCAPE});
    EXPECT_EQ(game.state, Play);
    run.frame();
    EXPECT_EQ(game.state, Pause);
    EXPECT_EQ(camera.getView().x, 0);
    EXPECT_EQ(camera.getView().y, 0);
    EXPECT_TRUE(level.isLoaded());
}

TEST_F(ScreenFlowTest, PauseEntries) {
    playOnMap(9);
    choosePauseEntry(0);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Play);

    choosePauseEntry(1);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Pause);
    EXPECT_EQ(test::readFile(SaveFileName), "9");

    choosePauseEntry(2);
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Options);
    // Options opened from the pause menu still lead back to the title, the game kept.
    EXPECT_EQ(release(SDLK_ESCAPE), back);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(level.isLoaded());

    choosePauseEntry(3);
    const int track = music.getCurrent();
    EXPECT_EQ(release(SDLK_RETURN), select);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(level.isLoaded());  // "Quit" keeps the level
    EXPECT_EQ(music.getCurrent(), track);
}

TEST_F(ScreenFlowTest, EscapeInThePauseMenuAbandonsTheGame) {
    playOnMap(9);
    ASSERT_EQ(music.getCurrent(), Music::Desert);
    choosePauseEntry(2);
    EXPECT_EQ(release(SDLK_ESCAPE), back);
    EXPECT_EQ(game.state, Title);
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    EXPECT_FALSE(level.isLoaded());
    EXPECT_EQ(level.getPlayer(), nullptr);
}

TEST_F(ScreenFlowTest, PadStartPausesAndResumesWhicheverEntryIsSelected) {
    autosave = false;  // no save.sav but from the "Save" entry
    playOnMap(9);
    padTap(PadStart);
    EXPECT_EQ(game.state, Pause);
    // Start resumes play from any selected entry, even Save or Quit, without saving or leaving the
    // level.
    for (int entry : {PauseMenu::SaveEntry, PauseMenu::Quit}) {
        choosePauseEntry(entry);
        padTap(PadStart);
        EXPECT_EQ(game.state, Play) << entry;
        EXPECT_FALSE(fileExists(SaveFileName));
        EXPECT_TRUE(level.isLoaded());
    }
    choosePauseEntry(PauseMenu::Quit);
    padTap(PadB);  // B goes back to play too, never to the title
    EXPECT_EQ(game.state, Play);
    EXPECT_TRUE(level.isLoaded());
    // autosave is global, so it is set back for the tests that follow.
    autosave = true;
}

TEST_F(ScreenFlowTest, PadBLeavesTheOptionsButNeverQuitsFromTheTitle) {
    chooseTitleEntry(TitleMenu::Quit);
    padTap(PadB);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(game.running);
    game.state = Options;
    padTap(PadB);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(game.running);
}

TEST_F(ScreenFlowTest, PadAChoosesAndTurnsTheStoryPages) {
    chooseTitleEntry(0);
    padTap(PadA);
    ASSERT_EQ(game.state, Story);
    // The fifth page turn ends the story and loads the first map.
    for (int page = 0; page < 5; ++page) padTap(PadA);
    EXPECT_EQ(game.state, Play);
    EXPECT_TRUE(level.isLoaded());
}

TEST_F(ScreenFlowTest, CreditsLeadBackToTheTitleAsFirstSeen) {
    game.state = Title;
    run.frame();
    // The title is drawn once before any play. After a map has moved the camera, the credits must
    // lead back to exactly this picture.
    const std::vector<Uint32> firstVisit = screenPixels();
    playOnMap(17);
    run.frame();  // the camera moves with the hero
    ASSERT_GT(camera.getView().x, 0);
    game.state = Credits;
    run.frame();
    // The top-left pixel of the credits screen is 0.
    EXPECT_EQ(test::pixelAt(0, 0), 0u);  // on black
    run.tap(SDLK_SPACE);
    EXPECT_EQ(game.state, Title);
    EXPECT_TRUE(screenPixels() == firstVisit);
}

TEST_F(ScreenFlowTest, KeysWithoutATransitionLeaveTheScreen) {
    struct Case {
        int state;
        int key;
    };
    // Each pair is a screen and a key that has no transition on it. Every pair must leave the
    // state unchanged and the program running.
    const Case cases[] = {
        {Splash, SDLK_SPACE},  {Splash, SDLK_ESCAPE}, {Title, SDLK_SPACE},   {Options, SDLK_RETURN},
        {Options, SDLK_SPACE}, {Story, SDLK_RETURN},  {Story, SDLK_ESCAPE},  {Pause, SDLK_SPACE},
        {Credits, SDLK_RETURN}, {Credits, SDLK_ESCAPE},
    };
    for (const Case& c : cases) {
        game.state = c.state;
        run.tap(c.key);
        EXPECT_EQ(game.state, c.state) << "state " << c.state << " key " << c.key;
        EXPECT_TRUE(game.running);
    }
}

TEST_F(ScreenFlowTest, ClosingTheWindowEndsTheLoopOnAnyScreen) {
    for (int state : {Splash, Title, Options, Story, Pause, Credits}) {
        game.state = state;
        // The previous iteration's quit cleared running, so it is set again before each screen is
        // tried.
        game.running = true;
        SDL_Event quit;
        // The quit event goes into SDL's queue, and the next frame reads it from there.
        quit.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&quit), 0);
        run.frame();
        EXPECT_FALSE(game.running) << state;
    }
}

TEST(GameReplay, FromTheLogosThroughTheStoryIntoTheVillage) {
    test::RunningGame run;
    std::vector<int> seen = {game.state};
    // A state is noted only when it differs from the last one noted, so each screen appears once
    // however many frames it lasts.
    auto note = [&] {
        if (seen.back() != game.state) seen.push_back(game.state);
    };
    // Skip the three logos, start a new game, read the five pages.
    const int script[] = {SDLK_RETURN, SDLK_RETURN, SDLK_RETURN, SDLK_RETURN, SDLK_SPACE,
                          SDLK_SPACE,  SDLK_SPACE,  SDLK_SPACE,  SDLK_SPACE};
    for (int key : script) {
        // Each key is held three frames and released for three frames, so each counts as one full
        // press.
        for (int i = 0; i < 3; ++i) {
            run.frame({key});
            note();
        }
        for (int i = 0; i < 3; ++i) {
            run.frame();
            note();
        }
    }
    // The four Returns cover the logos and "New", and the five Spaces turn the story pages. This
    // should end in play on map 0 with the theme still playing.
    const std::vector<int> expected = {Splash, Title, Story, Play};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(level.isLoaded());
    EXPECT_EQ(level.getCurrentMap(), 0);
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    EXPECT_TRUE(game.running);
}
