// rondivale-record: plays a key script through the real game as a player at the keyboard
// would, under `rondivale --record RUN` (with --map FILE for a map's run): the game's own
// start-up, its seeds and its recorder, without a window, one 33 ms step of the game clock a
// frame. What it keeps is a run like any the game records, watched with `rondivale --replay`.
// The script's `expect`, `shot` and `say` lines are left out: the game alone judges the run.
//
// usage: rondivale-record [--map FILE] [--seed N] [--run-seed S] SCRIPT RUN
// --seed N seeds the generator at start-up instead of the clock: the runs' own seeds are drawn
// from it, so the same N records the same run. (Keys found by rondivale-replay --search, which
// reseeds every frame, reach the exit only under seeds where the squares turn their way.)
// --run-seed S gives the map's attempt the seed S itself: keys found by
// rondivale-replay --seed-once --seed S --search --map N play it as they were found.

#include "app/App.h"
#include "app/Globals.h"
#include "app/LeakSuppressions.h"
#include "core/Clock.h"
#include "core/KeyScript.h"
#include "tools/options/CommandLine.h"
#include "world/MapPack.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr int FailedStatus = 1;

void hold(unsigned mask) {
    int count = 0;
    Uint8* keyboard = SDL_GetKeyState(&count);
    PadState pad;
    replay::holdKeyMask(mask, keyboard, count, pad);
}
}  // namespace

int main(int argc, char** argv) {
    std::string mapFile;
    unsigned seed = 0;
    unsigned runSeed = 0;  // 0: drawn by the game
    tools::CommandLine line("rondivale-record", "[--map FILE] SCRIPT RUN",
                            "records the run SCRIPT's keys play into RUN, as rondivale --record does");
    line.text("map", "FILE", "a run of FILE played on its own (default: the whole game)", mapFile);
    line.number("seed", "N", "the start-up seed (default: the clock, as the game)", 0u, UINT_MAX, seed);
    line.number("run-seed", "S", "with --map: the attempt's own seed (default: drawn, as the game)", 1u,
                UINT_MAX, runSeed);
    if (const std::optional<int> status = line.parse(argc, argv, std::cout, std::cerr)) return *status;
    if (line.operands().size() != 2) return line.refuse("give a key script and a run file", std::cerr);
    const std::string scriptFile = line.operands()[0];
    const std::string runFile = line.operands()[1];

    replay::Script script;
    if (!replay::loadScript(scriptFile, script)) {
        std::fprintf(stderr, "rondivale-record: %s: %s\n", scriptFile.c_str(),
                     script.errors.empty() ? "cannot be read" : script.errors.front().c_str());
        return FailedStatus;
    }
    MapPack pack;
    std::string error;
    if (!mapFile.empty() && !pack.addPlayedFile(mapFile, "", error)) {
        std::fprintf(stderr, "rondivale-record: %s\n", error.c_str());
        return FailedStatus;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clock::useVirtual(0);
    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale-record: %s\n", app.errorMessage().c_str());
        app.shutdown();
        return FailedStatus;
    }
    if (seed) std::srand(seed);
    app.createResources();
    app.usePack(pack);
    if (!app.recordRuns(runFile, error)) {
        std::fprintf(stderr, "rondivale-record: %s\n", error.c_str());
        app.shutdown();
        return FailedStatus;
    }
    if (runSeed) {
        if (mapFile.empty()) {
            std::fprintf(stderr, "rondivale-record: --run-seed is for a map's run: give --map FILE\n");
            app.shutdown();
            return FailedStatus;
        }
        // The attempt under way, begun again with this seed before its first frame.
        app.startPlayedRun(runSeed);
    }
    int frames = 0;
    for (const replay::Command& command : script.commands) {
        if (command.kind != replay::Command::Hold) continue;
        for (int i = 0; i < command.frames && game.running; ++i, ++frames) {
            hold(command.keys);
            Clock::advance(App::FramePeriod);
            app.frame();
        }
    }
    std::printf("rondivale-record: %d frames played; the last attempt: %ld frames, %d deaths\n",
                frames, level.getRunFrames(), level.getRunDeaths());
    app.shutdown();
    return 0;
}
