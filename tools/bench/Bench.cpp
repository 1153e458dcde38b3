// rondivale-bench: what entering each map and one frame of play cost, headless.
//
//   rondivale-bench [--frames N] [--entries N] [--map N] [--no-scale]
//
// Run from the project root (it reads res/). It starts the game as the player's binary does
// (dummy video and audio drivers, virtual clock, fixed seed), then for every map: enters it
// with loadMap several times (median), and plays frames while the hero walks right and jumps,
// timing the work of a frame without pacing or flip. Last it enters generated maps of growing
// size up to the largest a map may be, to show how the cost grows with the number of objects.
//
// Entries and frames are timed in CPU time of the game's thread, so that other work on the
// machine does not show up as game work; start-up is wall time from the start of main.
//
// Next to every frame it times the floor frame: what no frame can do without (clearing the
// screen, the background and the blits of the objects the view shows, chosen beforehand), and
// prints the ratio of the real frame's p99 to the floor's. The last line compares the worst
// figures with the budgets of docs/performance.md.

#include "app/App.h"
#include "app/Globals.h"
#include "app/LeakSuppressions.h"
#include "core/Clock.h"
#include "objects/GameObject.h"
#include "objects/Orbo.h"
#include "tools/options/CommandLine.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <time.h>
#include <vector>

namespace {

using Clocked = std::chrono::steady_clock;

constexpr unsigned Seed = 20261212;
constexpr int FramePeriod = 33;       // ms of virtual time per frame
constexpr int JumpEvery = 24;         // frames between two presses of Space
constexpr int JumpHold = 12;          // frames Space stays down
constexpr int GroundRow = 26;         // the scale maps' first row of ground
constexpr int FirstPitColumn = 20;    // the column of their first pit (one in every 37)
constexpr int WedgedWidth = 24;       // px, an object wider than a pit
constexpr int WedgedCalls = 200;      // push-outs timed for the wedged object

// The budgets, in the benchmark's own figures (docs/performance.md).
constexpr double EntryBudget = 3.0;          // ms, entering any of the game's maps
constexpr double FrameBudget = 0.5;          // ms, frame work p99 on every map
constexpr double RatioBudget = 3.0;          // frame p99 over floor frame p99
constexpr double ScaleEntryBudget = 33.0;    // ms, entering the largest generated map
constexpr double ScaleFrameBudget = 1.0;     // ms, frame p99 on the largest generated map
constexpr double PlayMemoryBudget = 1.5;     // MB of peak resident memory that play adds
constexpr int LargestColumns = 2047;         // the widest map the game accepts
constexpr int MaxFrames = 1000000;           // frames per map the command line accepts
constexpr int MaxEntries = 10000;            // entries per map the command line accepts

double msSince(Clocked::time_point start) {
    return std::chrono::duration<double, std::milli>(Clocked::now() - start).count();
}

double threadCpuMs() {
    timespec now{};
#ifdef __EMSCRIPTEN__
    // WebAssembly has no CPU clock; under node the game's one thread has the wall clock.
    clock_gettime(CLOCK_MONOTONIC, &now);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
#endif
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t index = static_cast<std::size_t>(p * (values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void holdKeys(int frame) {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    std::memset(keys, 0, count);
    keys[SDLK_RIGHT] = 1;
    if (frame % JumpEvery < JumpHold) keys[SDLK_SPACE] = 1;
}

struct MapFigures {
    double entry = 0.0;
    double p50 = 0.0;
    double p99 = 0.0;
    std::size_t objects = 0;
    std::size_t solids = 0;
    double floorP50 = 0.0;
    double floorP99 = 0.0;
    double ratio() const { return floorP99 > 0.0 ? p99 / floorP99 : 0.0; }
};

// The floor of a frame where the view is now: the screen cleared, the background, and the
// blits of the objects the view shows; which objects those are is found before timing.
double floorFrameMs() {
    std::vector<const GameObject*> shown;
    const SDL_Rect view = camera.getView();
    for (const GameObject* object : level.getObjects())
        if (object->showsIn(view)) shown.push_back(object);
    const double start = threadCpuMs();
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 19, 127));
    level.drawBackground();
    for (const GameObject* object : shown) object->draw();
    return threadCpuMs() - start;
}

MapFigures measureMap(int index, int entries, int frames) {
    MapFigures figures;
    std::vector<double> entryTimes;
    for (int i = 0; i < entries; ++i) {
        const double start = threadCpuMs();
        level.loadMap(index);
        entryTimes.push_back(threadCpuMs() - start);
    }
    figures.entry = percentile(entryTimes, 0.5);
    figures.objects = level.getObjects().size();
    figures.solids = level.getSolids().size();

    game.state = Play;
    dialogBox.clearShown();
    std::vector<double> frameTimes;
    std::vector<double> floorTimes;
    for (int frame = 0; frame < frames; ++frame) {
        Clock::advance(FramePeriod);
        std::srand(Seed + frame);
        holdKeys(frame);
        input.update();
        const long entriesBefore = level.getEntryCount();
        const double start = threadCpuMs();
        camera.update();
        level.update();
        dialogBox.update();
        SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 19, 127));
        level.draw();
        dialogBox.draw();
        const double spent = threadCpuMs() - start;
        // A frame in which the map was rebuilt (a death) costs an entry, measured above.
        if (level.getEntryCount() == entriesBefore) {
            frameTimes.push_back(spent);
            floorTimes.push_back(floorFrameMs());
        }
        // Reaching the exit would measure the next map: start this one again instead.
        if (level.getCurrentMap() != index || game.state != Play) {
            game.state = Play;
            level.loadMap(index);
        }
    }
    figures.p50 = percentile(frameTimes, 0.5);
    figures.p99 = percentile(frameTimes, 0.99);
    figures.floorP50 = percentile(floorTimes, 0.5);
    figures.floorP99 = percentile(floorTimes, 0.99);
    return figures;
}

// A map of the given width, 30 rows: ground with steps and pits, walls, enemies and hazards.
std::string writeScaleMap(int columns) {
    const char* base = std::getenv("TMPDIR");
    const std::string path = std::string(base && *base ? base : "/tmp") + "/rondivale-bench-" +
                             std::to_string(getpid()) + "-" + std::to_string(columns) + ".map";
    std::ofstream out(path);
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < columns; ++column) {
            int code = 0;
            if (row >= GroundRow) code = (column % 37 == FirstPitColumn) ? 0 : 6;  // ground, pits
            if (row == 25 && column % 23 == 11) code = 6;                 // steps
            if (row == 25 && column % 29 == 5) code = 22;                 // spiders
            if (row == 25 && column % 31 == 7) code = 24;                 // stalagmites
            if (row == 1 && column % 41 == 13) code = 20;                 // bats
            if (row == 0) code = 6;                                       // ceiling
            if (row == 24 && column == 2) code = 1;                       // the hero
            char cell[4];
            std::snprintf(cell, sizeof cell, "%02d ", code);
            out << cell;
        }
        out << '\n';
    }
    return path;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void printMap(const char* label, const MapFigures& f) {
    std::printf("%s: entry %.2f ms, frame p50 %.3f ms p99 %.3f ms, objects %zu, solids %zu, "
                "floor p50 %.3f ms p99 %.3f ms, ratio %.2f\n",
                label, f.entry, f.p50, f.p99, f.objects, f.solids, f.floorP50, f.floorP99, f.ratio());
    std::fflush(stdout);
}

// What one push-out costs an object wedged in a pit narrower than itself: the first pit of
// the loaded scale map, with walls on both sides, so that every walk pushes it from one wall
// into the other and it never settles; the solids after the pit are then visited one by one.
// The median of many calls, in CPU time.
double wedgedCollideMs() {
    // A box 8 pixels wider than the pit, with a tile's picture, its left edge 4 pixels into
    // the pit's left wall and its top 4 pixels below the ground's top.
    GameObject mover(0, 0, level.getSolids().front()->getImage(), WedgedWidth);
    std::vector<double> times;
    for (int i = 0; i < WedgedCalls; ++i) {
        mover.x = FirstPitColumn * 16 - 4;
        mover.y = GroundRow * 16 + 4;
        const double start = threadCpuMs();
        mover.collide();
        times.push_back(threadCpuMs() - start);
    }
    return percentile(times, 0.5);
}

const char* verdict(bool held) { return held ? "held" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clocked::now();
    int frames = 600;
    int entries = 5;
    bool noScale = false;
    int onlyMap = -1;
    tools::CommandLine line("rondivale-bench", "[options]",
                            "run from the project root; times map entries and frames of every map");
    line.number("frames", "N", "frames played on each map (default 600)", 1, MaxFrames, frames);
    line.number("entries", "N", "entries of each map, of which the median counts (default 5)", 1, MaxEntries,
                entries);
    line.number("map", "N", "measure map N alone", 0, INT_MAX, onlyMap);
    line.flag("no-scale", "leave out the generated maps of growing size", noScale);
    if (const std::optional<int> status = line.parse(argc, argv)) return *status;
    if (!line.operands().empty()) return line.refuse("unexpected '" + line.operands()[0] + "'");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Clock::useVirtual(0);

    App app;
    if (!app.startup()) {
        std::fprintf(stderr, "rondivale-bench: %s\n", app.errorMessage().c_str());
        return 1;
    }
    std::srand(Seed);
    app.createResources();
    // The number of maps is known once the game has started.
    if (onlyMap >= level.getMapCount()) {
        std::fprintf(stderr, "rondivale-bench: there is no map %d (the maps are 0 to %d)\n", onlyMap,
                     level.getMapCount() - 1);
        app.shutdown();
        return 2;
    }
    app.frame();  // the splash screen's first drawn frame
    const double startup = msSince(processStart);

    const long startupRssKb = peakRssKb();
    double worstEntry = -1.0, worstP99 = -1.0, worstRatio = -1.0;
    int worstEntryMap = 0, worstP99Map = 0, worstRatioMap = 0;
    for (int index = 0; index < level.getMapCount(); ++index) {
        if (onlyMap >= 0 && index != onlyMap) continue;
        const MapFigures f = measureMap(index, entries, frames);
        std::string name = level.getMapPath(index);
        name = name.substr(name.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        char label[64];
        std::snprintf(label, sizeof label, "map %02d %s", index, name.c_str());
        printMap(label, f);
        if (f.entry > worstEntry) { worstEntry = f.entry; worstEntryMap = index; }
        if (f.p99 > worstP99) { worstP99 = f.p99; worstP99Map = index; }
        if (f.ratio() > worstRatio) { worstRatio = f.ratio(); worstRatioMap = index; }
    }
    // What playing the maps added to the peak resident memory of the started game.
    const double playAddsMb = (peakRssKb() - startupRssKb) / 1024.0;
    MapFigures largest;
    bool largestMeasured = false;

    if (!noScale && onlyMap < 0) {
        const int mapCount = level.getMapCount();
        int extra = 0;
        for (int columns : {256, 512, 1024, LargestColumns}) {
            const std::string path = writeScaleMap(columns);
            level.addMap(path, Background());
            const MapFigures f = measureMap(mapCount + extra++, entries, frames);
            char label[64];
            std::snprintf(label, sizeof label, "scale %4d x 30", columns);
            printMap(label, f);
            if (columns == LargestColumns) {
                largest = f;
                largestMeasured = true;
                std::printf("scale %4d x 30: push-out of an object wedged in its first pit %.3f ms\n",
                            columns, wedgedCollideMs());
            }
            std::remove(path.c_str());  // read: the bench leaves nothing in the temporary folder
        }
    }

    std::printf("bench: worst entry %.2f ms (map %02d), worst frame p99 %.3f ms (map %02d), startup %.0f ms, peak rss %.1f MB, "
                "worst ratio %.2f (map %02d), play adds %.1f MB",
                worstEntry, worstEntryMap, worstP99, worstP99Map, startup, peakRssKb() / 1024.0,
                worstRatio, worstRatioMap, playAddsMb);
    if (largestMeasured)
        std::printf(", scale %d entry %.2f ms p99 %.3f ms", LargestColumns, largest.entry, largest.p99);
    std::printf("; budgets: entry <= %.0f ms %s, frame p99 <= %.1f ms %s, ratio <= %.0f %s",
                EntryBudget, verdict(worstEntry <= EntryBudget), FrameBudget,
                verdict(worstP99 <= FrameBudget), RatioBudget, verdict(worstRatio <= RatioBudget));
    if (largestMeasured)
        std::printf(", scale entry <= %.0f ms %s, scale p99 <= %.0f ms %s", ScaleEntryBudget,
                    verdict(largest.entry <= ScaleEntryBudget), ScaleFrameBudget,
                    verdict(largest.p99 <= ScaleFrameBudget));
    std::printf(", play adds <= %.1f MB %s\n", PlayMemoryBudget, verdict(playAddsMb <= PlayMemoryBudget));
    app.shutdown();
    return 0;
}
