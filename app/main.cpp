#include "app/App.h"
#include "app/GameOptions.h"
#include "app/LeakSuppressions.h"
#include "core/Clock.h"
#include "world/MapPack.h"
#include "world/RunFile.h"

// On Windows SDL's main glue renames main to SDL_main and calls it from its own WinMain, which
// first sends standard output and standard error to stdout.txt and stderr.txt beside the program.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {
constexpr int BadMapStatus = 1;
constexpr int RefusedRunStatus = 1;  // a run file that cannot be read, recorded or watched
}

int main(int argc, char** argv) {
    GameOptions options;
    if (const std::optional<int> status = options.parse(argc, argv)) return *status;
    if (const char* start = std::getenv("RONDIVALE_START_DIR")) options.resolveAgainst(start);
    // The player's maps are read before the window opens: a bad one stops the game at once,
    // with the file and line at fault.
    MapPack pack;
    std::string error;
    RunFile run;
    const bool replaying = !options.replayFile.empty();
    if (replaying && !RunFile::read(options.replayFile, run, error)) {
        std::fprintf(stderr, "rondivale: %s\n", error.c_str());
        return RefusedRunStatus;
    }
    // A map's run is played in the place it was recorded in.
    const bool placed = replaying && !run.wholeGame && !options.mapFile.empty();
    if ((!options.mapsFolder.empty() && !pack.addFolder(options.mapsFolder, error, std::cerr)) ||
        (!options.mapFile.empty() &&
         !(placed ? pack.addPlayedFileAt(options.mapFile, run.place, error)
                  : pack.addPlayedFile(options.mapFile, options.area, error)))) {
        std::fprintf(stderr, "rondivale: %s\n", error.c_str());
        return BadMapStatus;
    }
    if (replaying && run.wholeGame != options.mapFile.empty()) {
        std::fprintf(stderr, "rondivale: %s: %s\n", options.replayFile.c_str(),
                     run.wholeGame ? "a run of the whole game, watched without --map"
                                   : ("a run of " + run.mapName + ", watched with its map: --map FILE").c_str());
        return RefusedRunStatus;
    }
    // A recorded or replayed game runs on a game clock of exactly one period per frame.
    if (replaying || !options.recordFile.empty()) Clock::useVirtual(0);

    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale: %s\n", app.errorMessage().c_str());
        app.shutdown();
        return 1;
    }
    app.createResources();
    app.usePack(pack);
    app.stepClock(Clock::isVirtual());
    if ((!options.recordFile.empty() && !app.recordRuns(options.recordFile, error)) ||
        (replaying && !app.replayRun(run, error))) {
        std::fprintf(stderr, "rondivale: %s%s\n", replaying ? (options.replayFile + ": ").c_str() : "",
                     error.c_str());
        app.shutdown();
        return RefusedRunStatus;
    }
    const int status = app.run();
    if (replaying && status == 0) {
        std::fprintf(app.getReplayStatus() ? stderr : stdout, "rondivale: %s\n",
                     app.getReplayOutcome().c_str());
        app.shutdown();
        return app.getReplayStatus();
    }
    // A failed flip ends the program at once, as the display is gone.
    if (status == 0) app.shutdown();
    return status;
}
