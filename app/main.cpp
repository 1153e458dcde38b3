#include "app/App.h"
#include "app/LeakSuppressions.h"

// On Windows SDL's main glue renames main to SDL_main and calls it from its own WinMain, which
// first sends standard output and standard error to stdout.txt and stderr.txt beside the program.
#include <SDL/SDL.h>

#include <cstdio>

int main(int, char**) {
    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale: %s\n", app.errorMessage().c_str());
        app.shutdown();
        return 1;
    }
    app.createResources();
    const int status = app.run();
    // A failed flip ends the program at once, as the display is gone.
    if (status == 0) app.shutdown();
    return status;
}
