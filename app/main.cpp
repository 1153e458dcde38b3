#include "app/App.h"
#include "app/GameOptions.h"
#include "app/LeakSuppressions.h"
#include "world/MapPack.h"

// On Windows SDL's main glue renames main to SDL_main and calls it from its own WinMain, which
// first sends standard output and standard error to stdout.txt and stderr.txt beside the program.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {
constexpr int BadMapStatus = 1;
}

int main(int argc, char** argv) {
    GameOptions options;
    if (const std::optional<int> status = options.parse(argc, argv)) return *status;
    if (const char* start = std::getenv("RONDIVALE_START_DIR")) options.resolveAgainst(start);
    // The player's maps are read before the window opens: a bad one stops the game at once,
    // with the file and line at fault.
    MapPack pack;
    std::string error;
    if ((!options.mapsFolder.empty() && !pack.addFolder(options.mapsFolder, error, std::cerr)) ||
        (!options.mapFile.empty() && !pack.addPlayedFile(options.mapFile, options.area, error))) {
        std::fprintf(stderr, "rondivale: %s\n", error.c_str());
        return BadMapStatus;
    }

    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale: %s\n", app.errorMessage().c_str());
        app.shutdown();
        return 1;
    }
    app.createResources();
    app.usePack(pack);
    const int status = app.run();
    // A failed flip ends the program at once, as the display is gone.
    if (status == 0) app.shutdown();
    return status;
}
