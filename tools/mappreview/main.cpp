// rondivale-mappreview: draws whole maps with the game's own pictures and drawing code into
// PNG files, one per map (docs/maps/NN-name.png by default). The camera is moved screen by
// screen over the level, each view is drawn exactly as in play and pasted into one big picture.

#include "app/App.h"
#include "app/Globals.h"
#include "app/LeakSuppressions.h"
#include "core/Clock.h"
#include "objects/Orbo.h"
#include "tools/options/CommandLine.h"
#include "tools/replay/PngWriter.h"
#include "tools/replay/Session.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr int ViewWidth = 320;   // px, the game's screen
constexpr int ViewHeight = 240;  // px
constexpr Uint8 ClearRed = 0, ClearGreen = 19, ClearBlue = 127;  // the frame loop's clear colour
// The town's squares pick their pictures at random when a map is entered, and the game seeds
// rand() from the time: a fixed seed before every map makes the same pictures on every run,
// whichever maps are drawn.
constexpr unsigned PreviewSeed = 1;

// Draws map `index` into a new surface of the level's size; the caller frees it.
SDL_Surface* renderMap(int index) {
    level.loadMap(index);
    const int width = level.getWidth();
    const int height = level.getHeight();
    if (width <= 0 || height <= 0) return nullptr;
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* whole = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, f->Rmask, f->Gmask,
                                              f->Bmask, 0);
    if (!whole) return nullptr;
    // The camera centres its target; a target without a picture at (x + 160, y + 120) puts
    // the view's corner at (x, y), clamped inside the level as in play.
    GameObject eye;
    camera.setTarget(&eye);
    for (int y = 0; y < height; y += ViewHeight) {
        for (int x = 0; x < width; x += ViewWidth) {
            eye.x = x + ViewWidth / 2;
            eye.y = y + ViewHeight / 2;
            camera.update();
            SDL_FillRect(screen, &screen->clip_rect,
                         SDL_MapRGB(screen->format, ClearRed, ClearGreen, ClearBlue));
            level.draw();
            const SDL_Rect view = camera.getView();
            SDL_Rect where = view;
            SDL_BlitSurface(screen, nullptr, whole, &where);
        }
    }
    camera.setTarget(level.getPlayer());
    return whole;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "docs/maps";
    tools::CommandLine line("rondivale-mappreview", "[options] [MAP...]",
                            "run from the project root; draws every map when none is given");
    line.text("out", "DIR", "where the pictures go (default docs/maps)", outDir);
    if (const std::optional<int> status = line.parse(argc, argv)) return *status;
    std::vector<int> maps;
    for (const std::string& word : line.operands()) {
        // The map count is known once the game has started; the upper end is checked there.
        const std::optional<long> map = tools::parseNumber(word, 0, INT_MAX);
        if (!map) return line.refuse("'" + word + "' is not a map number");
        maps.push_back(static_cast<int>(*map));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clock::useVirtual(0);
    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale-mappreview: %s\n", app.errorMessage().c_str());
        app.shutdown();
        return 2;
    }
    app.createResources();
    if (maps.empty())
        for (int m = 0; m < level.getMapCount(); ++m) maps.push_back(m);
    mkdir(outDir.c_str(), 0755);
    int status = 0;
    for (int m : maps) {
        if (m < 0 || m >= level.getMapCount()) {
            std::fprintf(stderr, "rondivale-mappreview: there is no map %d\n", m);
            status = 1;
            continue;
        }
        std::srand(PreviewSeed);
        SDL_Surface* picture = renderMap(m);
        const std::string path = outDir + "/" + twoDigits(m) + "-" + replay::mapName(m) + ".png";
        if (!picture || !png::writeSurface(picture, path)) {
            std::fprintf(stderr, "rondivale-mappreview: could not draw map %d into %s\n", m, path.c_str());
            status = 1;
        } else {
            std::printf("%s: %d x %d px\n", path.c_str(), picture->w, picture->h);
        }
        if (picture) SDL_FreeSurface(picture);
    }
    app.shutdown();
    return status;
}
