/*
 * Test program entry: a global environment starts SDL with dummy drivers, a 320x240 display,
 * SDL_ttf, the mixer and input before any test runs. After all tests it tears down the game's
 * global objects and then the libraries. The scratch cleaner is appended as a listener, so each
 * test's scratch folders are dealt with when that test ends.
 */
#include "app/Globals.h"
#include "app/LeakSuppressions.h"

#include "Support.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Every test process gets SDL with the dummy drivers, a 320x240 display, SDL_ttf and an audio
// device, as the game has after its start-up.
class SdlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Overwrite flag 0: a driver already set in the environment wins.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_NE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER), -1) << SDL_GetError();
        // The 32-bit depth is what pixelAt's 4-byte reads rely on.
        screen = SDL_SetVideoMode(320, 240, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        ASSERT_NE(TTF_Init(), -1);
        // 22050 Hz stereo is only a request; useProbeAudio reads back what the device actually
        // opened.
        ASSERT_NE(Mix_OpenAudio(22050, 0x8010, 2, 1024), -1) << Mix_GetError();
        input.init();
    }
    void TearDown() override {
        // The global objects and banks are emptied while the libraries they use are still open.
        level.unload();
        level.clear();
        dialogBox.clear();
        sound.freeAll();
        music.freeAll();
        input.free();
        Mix_CloseAudio();
        TTF_Quit();
        screen = nullptr;
        SDL_Quit();
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SdlEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(test::scratchCleaner());
    return RUN_ALL_TESTS();
}
