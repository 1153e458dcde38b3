#include "FuzzSupport.h"

#include "app/Globals.h"
#include "app/LeakSuppressions.h"
#include "core/Clock.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace {
std::string scratch;
App* running = nullptr;

// The audio banks and the pictures are let go of as the program does at its end, before the
// leak check runs; what is left then was lost by the game.
void stopGame() {
    if (running) running->shutdown();
    running = nullptr;
}

void removeScratch() {
    if (scratch.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
}  // namespace

std::string enterScratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    const char* base = std::getenv("TMPDIR");
    scratch = std::string(base ? base : "/tmp") + "/rondivale-fuzz-" + name + "-" +
              std::to_string(getpid());
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch);
    fs::create_directory_symlink(fs::path(RONDIVALE_SOURCE_DIR) / "res", fs::path(scratch) / "res");
    if (chdir(scratch.c_str()) != 0) {
        std::perror(scratch.c_str());
        std::exit(1);
    }
    std::atexit(removeScratch);
    return scratch;
}

App& startGame(bool withResources) {
    static App app;
    static bool started = false;
    if (started) return app;
    started = true;
    // Always the dummy drivers: a fuzzer opens no windows and makes no noise on a desktop.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!app.startup()) {
        std::fprintf(stderr, "fuzz: %s\n", app.errorMessage().c_str());
        std::exit(1);
    }
    if (withResources) app.createResources();
    running = &app;
    std::atexit(stopGame);
    Clock::useVirtual(0);
    return app;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void holdKeys(unsigned bits) {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    for (int i = 0; i < count; ++i) keys[i] = 0;
    const struct {
        unsigned bits;
        int key;
    } map[] = {
        {LeftBit, SDLK_LEFT}, {RightBit, SDLK_RIGHT}, {SpaceBit, SDLK_SPACE}, {UpBit, SDLK_UP},
        {DownBit, SDLK_DOWN}, {ReturnBit, SDLK_RETURN}, {EscapeBits, SDLK_ESCAPE},
    };
    for (const auto& entry : map) {
        if ((bits & entry.bits) == entry.bits && entry.key < count) keys[entry.key] = 1;
    }
}

}  // namespace fuzz
