#include "app/App.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "app/WindowScale.h"
#include "core/Clock.h"
#include "core/KeyScript.h"
#include "world/MapPack.h"
#include "world/RunTime.h"
#include "world/SaveFile.h"

#include <SDL/SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define CALLED_BY_THE_PAGE EMSCRIPTEN_KEEPALIVE
#else
#define CALLED_BY_THE_PAGE
#endif
#include <SDL/SDL_ttf.h>

#include <cstdio>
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

// The status of a replay that did not go as recorded.
constexpr int ReplayDivergedStatus = 3;

// A seed for the next run: drawn from the generator seeded at start-up, so that runs differ.
unsigned nextSeed() { return static_cast<unsigned>(std::rand()); }

void say(const std::string& line) {
    std::printf("rondivale: %s\n", line.c_str());
    std::fflush(stdout);
}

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

extern "C" CALLED_BY_THE_PAGE const char* rondivale_check_map(const char* path) {
    static std::string reason;
    reason.clear();
    MapPack pack;
    pack.addPlayedFile(path ? path : "", "", reason);
    return reason.c_str();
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
}

void App::usePack(const MapPack& maps) {
    pack = maps;
    pack.applyTo(level);
    const int played = pack.getPlayedIndex();
    if (played < 0) return;
    // A map tried out is no step of the player's journey through the game.
    setSaving(false);
    level.setRepeatedMap(played, pack.getPlayedPath());
    // The maps that keep the music playing before them start with what plays there.
    if (played == 0) music.play(Music::Theme);
    if (played == 1) music.play(Music::Empty);
    level.loadMap(played);
    startPlayedRun(nextSeed());
}

void App::startPlayedRun(unsigned seed) {
    std::srand(seed);
    game.state = Play;
    dialogBox.clearShown();
    dialogBox.setVisible(false);
    level.restartRun();
    if (recorder) recorder->begin(seed, frameKeys);
}

void App::startGameRun(unsigned seed) {
    std::srand(seed);
    music.play(Music::Theme);
    game.state = Story;
    dialogBox.clearShown();
    dialogBox.setVisible(false);
    deathsAtStart = level.getDeathCount();
    gamePlayFrames = 0;
    if (recorder) recorder->begin(seed, frameKeys);
}

std::string App::gameFingerprint() const {
    std::vector<MapFile> maps;
    for (int i = 0; i < level.getMapCount(); ++i) maps.push_back(level.mapAt(i));
    return mapsFingerprint(maps);
}

bool App::recordRuns(const std::string& path, std::string& error) {
    RunFile shape;
    const MapFile* played = pack.getPlayedMap();
    shape.wholeGame = !played;
    if (played) {
        shape.place = pack.getPlayedIndex();
        shape.mapName = pack.getPlayedPath();
        const std::size_t slash = shape.mapName.find_last_of("/\\");
        if (slash != std::string::npos) shape.mapName.erase(0, slash + 1);
        shape.fingerprint = mapFingerprint(*played);
    } else {
        shape.fingerprint = gameFingerprint();
    }
    recorder = std::make_unique<RunRecorder>(path, shape);
    if (!recorder->checkFile(error)) {
        recorder.reset();
        return false;
    }
    // The attempt under way at the map played on its own is recorded from its start.
    if (played && game.state == Play) startPlayedRun(nextSeed());
    return true;
}

bool App::replayRun(const RunFile& run, std::string& error) {
    const MapFile* played = pack.getPlayedMap();
    if (run.wholeGame != !played || (played && run.place != pack.getPlayedIndex())) {
        error = run.wholeGame ? "a run of the whole game is watched without --map"
                              : "a run of " + run.mapName + " is watched with its map: --map FILE";
        return false;
    }
    const std::string fingerprint = played ? mapFingerprint(*played) : gameFingerprint();
    if (fingerprint != run.fingerprint) {
        error = std::string("the run was recorded on another version of ") +
                (played ? run.mapName : std::string("the game's maps")) + " (fingerprint " +
                run.fingerprint + "; " + (played ? pack.getPlayedPath() : "these maps") +
                " " + fingerprint + ")";
        return false;
    }
    // Nothing watched is a step of the player's journey.
    setSaving(false);
    replaying = true;
    replayed = run;
    replayNext = 0;
    tailLeft = -1;
    frameKeys = run.before;
    if (played) startPlayedRun(run.seed);
    else startGameRun(run.seed);
    // The keys of the frame before the first, as they were.
    int keyCount = 0;
    Uint8* keyboard = SDL_GetKeyState(&keyCount);
    PadState pad;
    replay::holdKeyMask(run.before, keyboard, keyCount, pad);
    input.update(padScreenFor(game.state), pad);
    return true;
}

void App::endReplay(int status, const std::string& outcome) {
    if (tailLeft >= 0) return;
    replayStatus = status;
    replayOutcome = outcome;
    // A run that went differently stops at once; one played as recorded stays on screen a while.
    tailLeft = status == 0 ? ReplayTailFrames : 0;
}

void App::feedReplay(Uint8* keyboard, int keyCount, PadState& pad) {
    unsigned keys = 0;
    if (tailLeft < 0 && replayNext < replayed.frames.size()) keys = replayed.frames[replayNext++];
    else if (tailLeft < 0) endReplay(ReplayDivergedStatus, "the run went differently: its keys ran out before its end");
    replay::holdKeyMask(keys, keyboard, keyCount, pad);
}

void App::updateScreen() {
    const int before = game.state;
    if (recorder) recorder->frame(frameKeys, before == Play);
    if (before == Play) ++gamePlayFrames;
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
    afterUpdate(before);
}

// A run reached its end (a map's exit, or the credits of a whole game): the recording keeps
// it if it is the fastest; a replay ends here, as recorded only if it ends on the recorded
// frame with the same time, deaths and every object where it stood.
void App::finishRun(long frames, int deaths, bool atEnd, const std::string& what) {
    const std::string end = levelFingerprint(level);
    if (recorder && recorder->isRecording()) {
        std::string message;
        recorder->finish(frames, deaths, end, message);
        say(message);
    }
    if (!replaying || tailLeft >= 0) return;
    if (atEnd && frames == replayed.playFrames && deaths == replayed.deaths && end == replayed.end)
        endReplay(0, "replayed " + replayed.describe());
    else
        endReplay(ReplayDivergedStatus, "the run went differently: " + what + " in frame " +
                                            std::to_string(replayNext) + " of " +
                                            std::to_string(replayed.frames.size()) + " (" +
                                            describeRun(frames, deaths) +
                                            (end == replayed.end ? "" : ", elsewhere") + ")");
}

void App::afterUpdate(int before) {
    const bool atEnd = tailLeft < 0 && replayNext == replayed.frames.size();
    if (level.takeFinishedRun()) {
        finishRun(level.getRunFrames(), level.getRunDeaths(), atEnd, "the exit was reached");
        startPlayedRun(replaying ? replayed.seed : nextSeed());
    }
    const int state = game.state;
    if (before == Title && state == Story) startGameRun(nextSeed());
    if (state == Credits && before != Credits && pack.getPlayedIndex() < 0)
        finishRun(gamePlayFrames, static_cast<int>(level.getDeathCount() - deathsAtStart), atEnd,
                  "the credits came");
    if (state == Title && before != Title) {
        // A run ends with its map's exit or the credits: one left for the title is given up.
        if (recorder) recorder->drop();
        if (replaying) endReplay(ReplayDivergedStatus, "the run went differently: it left for the title");
        if (level.getRepeatedMap() >= 0) {
            pack.withdrawPlayed(level);
            level.setRepeatedMap(-1, "");
            setSaving(true);
            // The map played on its own was what --record was for.
            recorder.reset();
        }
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
    int keyCount = 0;
    Uint8* keyboard = SDL_GetKeyState(&keyCount);
    PadState pad = input.readPads();
    if (replaying) feedReplay(keyboard, keyCount, pad);
    input.update(padScreenFor(game.state), pad);
    frameKeys = replay::keyMaskOf(keyboard, keyCount, pad);
    updateScreen();
    if (replaying && tailLeft >= 0 && tailLeft-- == 0) game.running = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            game.running = false;
            if (replaying && tailLeft < 0) endReplay(0, "replay stopped: the window was closed");
        }
        // The keys of a replay are the run's: the player's Escape only ends it.
        if (replaying && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
            if (tailLeft < 0) endReplay(0, "replay stopped with Escape");
            game.running = false;
        }
    }
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 19, 127));
    // The state is read again: a screen changed by its update is drawn in the same frame.
    drawScreen();
    return SDL_Flip(screen) != -1;
}

int App::run() {
    while (game.running) {
        // Paced by the real clock whatever the game clock is.
        const Uint32 began = SDL_GetTicks();
        if (steppedClock) Clock::advance(FramePeriod);
        if (!frame()) return 2;
        const Uint32 spent = SDL_GetTicks() - began;
        if (spent < static_cast<Uint32>(FramePeriod)) SDL_Delay(FramePeriod - spent);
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
