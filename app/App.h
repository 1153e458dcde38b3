#ifndef RONDIVALE_APP_APP_H
#define RONDIVALE_APP_APP_H

#include "app/RunRecorder.h"
#include "core/PadMap.h"
#include "world/MapPack.h"
#include "world/RunFile.h"

#include <SDL/SDL.h>

#include <memory>
#include <string>

class Resources;

// The pad's bindings in force on a screen (a GameState).
PadScreen padScreenFor(int state);

// The web page's on-screen controls call this whenever a control is touched or let go: the
// buttons held (a bit per PadButton) act as one more gamepad, through the pads' bindings.
extern "C" void rondivale_touch_pad(unsigned buttons);

// The web page asks this before it leaves the game under way for a map the player opened: the
// reason the map cannot be played, as --map FILE would give it ("FILE:LINE:COLUMN: reason"),
// or "" for one that plays. The text stays valid until the next call.
extern "C" const char* rondivale_check_map(const char* path);

// The program: start-up, the resources of every screen, the frame loop and shutdown.
class App {
public:
    App();
    ~App();

    // SDL, the window, SDL_ttf, the audio device, the keyboard and the random seed. On failure
    // the reason is kept for errorMessage() and nothing else is started.
    bool startup();
    // Every picture, font, text, screen, dialogue line, map, track and effect, in order.
    void createResources();
    // Puts a player's maps in place of the game's own (after createResources). With a map to
    // play on its own, play starts on it at once, and the player's saved game is left alone.
    // Back on the title, the map played on its own is taken out again: "New" and "Load" play
    // the game's maps (the folder's, with --maps) and save the journey as always.
    void usePack(const MapPack& pack);
    // Records runs into `path` (after usePack): the attempts at the map played on its own, or
    // the games started with "New". False, with the reason, when the file must not be written.
    bool recordRuns(const std::string& path, std::string& error);
    // Plays a recorded run instead of the keys (after usePack, with the run's map played on
    // its own for a map's run); the player's Escape ends it. False, with the reason, when the
    // run was made on other maps.
    bool replayRun(const RunFile& run, std::string& error);
    // After the run's end (or its failure) the frame loop stops: a line for the player, and
    // the status to end with (0: the run played as recorded or was stopped with Escape).
    const std::string& getReplayOutcome() const { return replayOutcome; }
    int getReplayStatus() const { return replayStatus; }
    // The game clock advances one frame period per frame of run() instead of following the
    // real clock (recording and replaying: a run replays to the same frame whatever the pace).
    void stepClock(bool on) { steppedClock = on; }
    // The fingerprint of the eighteen maps as the level plays them.
    std::string gameFingerprint() const;
    RunRecorder* getRecorder() const { return recorder.get(); }
    // Runs frames until the player quits: 0, or 2 when the display could not be flipped.
    int run();
    // One frame without pacing: input, update, events, clear, draw, flip. False when the
    // flip failed.
    bool frame();
    // The update and draw of the current screen.
    void updateScreen();
    void drawScreen();
    void shutdown();

    // Every attempt at the map played on its own starts here: the map built afresh, with a
    // seed of its own for the random numbers (rondivale-record gives one of its choosing).
    void startPlayedRun(unsigned seed);

    const std::string& errorMessage() const { return error; }
    Resources* getResources() const { return resources.get(); }

    static constexpr int FramePeriod = 33;  // ms
    // Frames a replay goes on after the run's end, so its time can be read on screen.
    static constexpr int ReplayTailFrames = 120;  // 4 s

private:
    bool fail(const std::string& step);
    // The whole game started as "New" does, with a seed of its own.
    void startGameRun(unsigned seed);
    // The bookkeeping of runs and of the map played on its own after a frame's update.
    void afterUpdate(int before);
    void finishRun(long frames, int deaths, bool atEnd, const std::string& what);
    void endReplay(int status, const std::string& outcome);
    void feedReplay(Uint8* keyboard, int keyCount, PadState& pad);

    std::unique_ptr<Resources> resources;
    SDL_Surface* icon = nullptr;
    MapPack pack;
    std::unique_ptr<RunRecorder> recorder;
    bool replaying = false;
    RunFile replayed;
    std::size_t replayNext = 0;  // the next frame of the replayed run's keys
    int tailLeft = -1;           // frames after the run's end; -1 before it
    std::string replayOutcome;
    int replayStatus = 0;
    unsigned frameKeys = 0;      // the keys of the frame being played
    long deathsAtStart = 0;
    long gamePlayFrames = 0;     // frames of play since "New"
    bool steppedClock = false;
    std::string error;
    bool audioOpen = false;
    bool ttfOpen = false;
};

#endif
