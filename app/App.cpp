#include "app/App.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "app/WindowScale.h"
#include "world/MapPack.h"
#include "world/SaveFile.h"

#include <SDL/SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define CALLED_BY_THE_PAGE EMSCRIPTEN_KEEPALIVE
#else
#define CALLED_BY_THE_PAGE
#endif
#include <SDL/SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <string>

namespace {
constexpr Uint32 InitEverything = 0xFFFF;
constexpr Uint32 WindowFlags = SDL_HWSURFACE | SDL_DOUBLEBUF;  // 0x40000001
constexpr int ScreenWidth = 320;   // px
constexpr int ScreenHeight = 240;  // px
constexpr int ScreenDepth = 32;    // bits per pixel
constexpr int AudioRate = 22050;   // Hz
constexpr Uint16 AudioFormat = 0x8010;  // signed 16-bit little-endian
constexpr int AudioChannels = 2;
constexpr int AudioChunk = 1024;  // samples

// Sets one of SDL's variables to the game's choice unless the player has set it. The text is
// kept for the whole run, as SDL 1.2's own putenv keeps the pointer it is given.
void chooseUnlessSet(const char* name, const std::string& value) {
    if (SDL_getenv(name)) return;
    static std::list<std::string> kept;
    kept.push_back(std::string(name) + "=" + value);
    SDL_putenv(const_cast<char*>(kept.back().c_str()));
}

// Where the window stays at the game's own 320x240. Nobody sees the dummy driver's window:
// headless runs (the tests, the replay, the benchmark) keep it instead of the dummy desktop's
// size. In the browser the page itself enlarges the canvas to fit its window (page.js), and
// a canvas made larger here would be shrunk back there.
bool keepsGameSize() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    char driver[32] = "";
    return SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0;
#endif
}
}  // namespace

PadScreen padScreenFor(int state) {
    switch (state) {
        case Play:
            return PadScreen::Play;
        case Pause:
            return PadScreen::Pause;
        case Title:
            return PadScreen::Title;
        case Options:
            return PadScreen::Options;
        default:
            return PadScreen::Other;
    }
}

extern "C" CALLED_BY_THE_PAGE void rondivale_touch_pad(unsigned buttons) {
    PadState touch;
    touch.buttons = buttons & ((1u << PadButtonCount) - 1);
    input.holdTouchPad(touch);
}

App::App() = default;

App::~App() = default;

bool App::fail(const std::string& step) {
    error = step + ": " + SDL_GetError();
    return false;
}

bool App::startup() {
#ifdef _WIN32
    // The game reads only the keyboard, so SDL's XInput gamepad support is switched off before
    // SDL starts. With it, SDL loads XInput1_4.dll and unloads it again in SDL_Quit; Wine's copy
    // of that DLL runs a worker thread that can still be returning into the DLL's code when the
    // DLL is unmapped, and the program then faults on its way out instead of ending with 0.
    SDL_putenv(const_cast<char*>("SDL_XINPUT_ENABLED=0"));
    // SDL's raw input pads would still load XInput1_4.dll for an Xbox pad, only to read its
    // Guide button and its triggers apart, which the game does not use.
    SDL_putenv(const_cast<char*>("SDL_JOYSTICK_RAWINPUT_CORRELATE_XINPUT=0"));
#endif
    // sdl12-compat reads these two when SDL starts. Pixel art scaled with the default filter
    // turns blurry, in the window and in full screen alike. Game controllers all come in one
    // layout of buttons (see core/PadMap.h), instead of each pad's own numbering.
    chooseUnlessSet("SDL12COMPAT_SCALE_METHOD", "nearest");
    chooseUnlessSet("SDL12COMPAT_USE_GAME_CONTROLLERS", "1");
    if (SDL_Init(InitEverything) == -1) return fail("Could not start SDL");
    SDL_WM_SetCaption("Rondivale", nullptr);
    // A missing icon only leaves the window without one.
    if (SDL_RWops* file = SDL_RWFromFile("res/icons/icon.bmp", "rb")) {
        icon = SDL_LoadBMP_RW(file, 1);
        if (icon) SDL_WM_SetIcon(icon, nullptr);
    }
    // The window as large as the desktop allows in whole multiples; sdl12-compat reads the
    // factor whenever a video mode is set, so leaving full screen gives the same window again.
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    if (desktop && !keepsGameSize()) {
        chooseUnlessSet("SDL12COMPAT_WINDOW_SCALING",
                        std::to_string(windowScale(desktop->current_w, desktop->current_h)));
    }
    screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, WindowFlags);
    if (!screen) return fail("Could not open the 320x240 window");
    if (TTF_Init() == -1) return fail("Could not start SDL_ttf");
    ttfOpen = true;
    if (Mix_OpenAudio(AudioRate, AudioFormat, AudioChannels, AudioChunk) == -1) {
        fail("Could not open the audio device");
        error += " (SDL_AUDIODRIVER=dummy starts the game without sound)";
        return false;
    }
    audioOpen = true;
    input.init();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}

void App::createResources() {
    resources = std::make_unique<Resources>();
    resources->create();
    frameTimer.clear();
}

void App::usePack(const MapPack& pack) {
    pack.applyTo(level);
    const int played = pack.getPlayedIndex();
    if (played < 0) return;
    // A map tried out is no step of the player's journey through the game.
    setSaving(false);
    level.setRepeatedMap(played, pack.getPlayedPath());
    game.state = Play;
    dialogBox.clearShown();
    // The maps that keep the music playing before them start with what plays there.
    if (played == 0) music.play(Music::Theme);
    if (played == 1) music.play(Music::Empty);
    level.loadMap(played);
}

void App::updateScreen() {
    if (game.state == Play) {
        camera.update();
        if (input.wasReleased(SDLK_ESCAPE)) {
            game.state = Pause;
            camera.reset();
        }
        level.update();
        dialogBox.update();
    } else if (resources) {
        resources->updateScreen(game.state);
    }
}

void App::drawScreen() {
    if (game.state == Play) {
        level.draw();
        dialogBox.draw();
    } else if (resources) {
        resources->drawScreen(game.state);
    }
}

bool App::frame() {
    frameTimer.start();
    input.update(padScreenFor(game.state));
    updateScreen();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) game.running = false;
    }
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 19, 127));
    // The state is read again: a screen changed by its update is drawn in the same frame.
    drawScreen();
    return SDL_Flip(screen) != -1;
}

int App::run() {
    while (game.running) {
        if (!frame()) return 2;
        const int spent = frameTimer.elapsed();
        if (spent <= FramePeriod - 1) SDL_Delay(static_cast<Uint32>(FramePeriod - (spent < 0 ? 0 : spent)));
    }
    return 0;
}

void App::shutdown() {
    input.free();
    level.unload();
    // Everything that holds a surface, a font or a chunk lets go of it while its library is
    // still open.
    if (resources) resources->release();
    dialogBox.clear();
    level.clear();
    sound.freeAll();
    music.freeAll();
    if (audioOpen) Mix_CloseAudio();
    audioOpen = false;
    if (ttfOpen) TTF_Quit();
    ttfOpen = false;
    if (icon) SDL_FreeSurface(icon);
    icon = nullptr;
    screen = nullptr;
    SDL_Quit();
}
