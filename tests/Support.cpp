/*
 * Shared test helpers: keys written straight into SDL's key-state array, picture files and
 * hand-built levels, screen pixels, and scratch folders kept for each test. All scratch folders
 * live under one root per process, named with the prefix and the pid, in the temporary base.
 * scratchDir makes that root on first use, after sweeping roots left by dead processes, and
 * records each test's folders. ScratchCleaner, a gtest listener, removes those folders when each
 * test ends and the root when the program ends. With RONDIVALE_KEEP_SCRATCH=1 it keeps them and
 * marks the root, so that later sweeps leave it alone.
 */
#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace test {

void setKey(int key, bool down) {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    // Keys outside SDL's array are ignored.
    if (key >= 0 && key < count) keys[key] = down ? 1 : 0;
}

void releaseAllKeys() {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    for (int i = 0; i < count; ++i) keys[i] = 0;
}

void frameKeys(std::initializer_list<int> held) {
    releaseAllKeys();
    for (int key : held) setKey(key, true);
    input.update();
}

std::string pictureFile(int width, int height, Uint32 rgba) {
    // The masks put red in the top byte, so an RGBA value in 0xRRGGBBAA form fills the surface
    // unchanged.
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0xff000000,
                             0x00ff0000, 0x0000ff00, 0x000000ff);
    SDL_FillRect(surface, nullptr, rgba);
    // The name comes from the size and colour, so the same arguments rewrite the same file and
    // different ones never collide.
    const std::string path = scratchDir("images") + "/img_" + std::to_string(width) + "x" +
                             std::to_string(height) + "_" + std::to_string(rgba) + ".bmp";
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

Image makeImage(int width, int height, Uint32 rgba) { return Image(pictureFile(width, height, rgba)); }

LevelBuilder::LevelBuilder(int widthPx, int heightPx) {
    level.unload();
    level.setSize(widthPx, heightPx);
}

LevelBuilder::~LevelBuilder() = default;

GameObject* LevelBuilder::block(int column, int row) {
    // Made once, on the first call in the process, and shared by every block after that.
    static Image tile = makeImage(16, 16, 0x806040ff);
    // Cells are 16 px: column 3, row 2 lands at (48, 32).
    GameObject* tileObject = new GameObject(column * 16, row * 16, tile);
    level.addObject(tileObject, true, true);
    return tileObject;
}

void LevelBuilder::floor(int row, int first, int last) {
    // Both ends are inclusive; if first > last, no blocks are added.
    for (int c = first; c <= last; ++c) block(c, row);
}

void LevelBuilder::finish() { level.sortByDepth(); }

Uint32 pixelAt(int x, int y) {
    SDL_LockSurface(screen);
    // Rows step by pitch, which can be wider than width * 4. The read takes 4 bytes per pixel,
    // which fits the 32-bit display that TestMain sets.
    const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    SDL_UnlockSurface(screen);
    Uint8 r, g, b;
    SDL_GetRGB(value, screen->format, &r, &g, &b);
    // The result is 0xRRGGBB whatever the surface format; alpha is dropped.
    return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
}

void clearScreen(Uint32 rgb) {
    SDL_FillRect(screen, nullptr,
                 SDL_MapRGB(screen->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

namespace {
namespace fs = std::filesystem;

const char* const ScratchPrefix = "rondivale-test-";
const char* const KeptMark = ".kept";  // in a process's folder kept on request: never swept

struct Scratch {
    std::string root;                 // this process's folder, made on first use
    std::vector<std::string> folders;  // the running test's, in the order they were made
};

// A function-local static, built on the first call.
Scratch& scratch() {
    static Scratch state;
    return state;
}

bool keepScratch() {
    // Only the exact value "1" keeps the folders.
    const char* keep = std::getenv("RONDIVALE_KEEP_SCRATCH");
    return keep && std::string(keep) == "1";
}

std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return base && *base ? base : "/tmp";
}

// The folders of test processes that ended without removing them (killed by a timeout, or a
// crash): the process named in the folder's name runs no more.
void sweepOrphans(const std::string& base) {
    std::error_code failed;
    // Iteration stops quietly at the first error, including an unreadable base.
    for (fs::directory_iterator it(base, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(ScratchPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::strlen(ScratchPrefix));
        std::size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        // The name must be the prefix, then digits, then either the end or '-':
        // "rondivale-test-123" and "rondivale-test-123-x" pass, and "rondivale-test-abc" is
        // skipped.
        if (digits == 0 || (digits < rest.size() && rest[digits] != '-')) continue;
        const long pid = std::strtol(rest.substr(0, digits).c_str(), nullptr, 10);
        // Signal 0 only probes. A folder is swept only on ESRCH, so a live process, or one that
        // cannot be signalled (EPERM), keeps its folder.
        if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::exists(it->path() / KeptMark, ignored)) continue;
        fs::remove_all(it->path(), ignored);
    }
}

// Failures go to stderr and never throw, so the remaining removals still run.
void removeFolder(const std::string& folder) {
    std::error_code failed;
    fs::remove_all(folder, failed);
    if (failed)
        std::fprintf(stderr, "could not remove the scratch folder %s: %s\n", folder.c_str(),
                     failed.message().c_str());
}

class ScratchCleaner : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        Scratch& state = scratch();
        if (keepScratch()) {
            for (const std::string& folder : state.folders)
                std::printf("[  KEPT    ] %s.%s%s: %s\n", info.test_suite_name(), info.name(),
                            info.result()->Failed() ? " (failed)" : "", folder.c_str());
        } else {
            for (const std::string& folder : state.folders) removeFolder(folder);
            if (info.result()->Failed() && !state.folders.empty())
                std::printf("[  SCRATCH ] removed; RONDIVALE_KEEP_SCRATCH=1 keeps it\n");
        }
        // The list is cleared whether the folders were kept or removed, so the next test starts
        // with none.
        state.folders.clear();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        Scratch& state = scratch();
        // No root was ever made, so there is nothing to clean up.
        if (state.root.empty()) return;
        if (keepScratch()) {
            // The mark makes sweepOrphans spare this root after the process exits.
            writeFile(state.root + "/" + KeptMark, "");
            return;
        }
        // Folders still on the list, made outside any test, are removed before the root.
        for (const std::string& folder : state.folders) removeFolder(folder);
        state.folders.clear();
        removeFolder(state.root);
        state.root.clear();
    }
};
}  // namespace

void makeFolder(const std::string& folder) {
    std::error_code failed;
    fs::create_directories(folder, failed);
    // A path that exists but is not a folder raises no error from create_directories, so it is
    // turned into not_a_directory and the message gives that reason.
    if (!failed && !fs::is_directory(folder, failed) && !failed)
        failed = std::make_error_code(std::errc::not_a_directory);
    if (failed)
        throw std::runtime_error("cannot make the scratch folder " + folder + ": " +
                                 failed.message());
}

std::string scratchDir(const std::string& name) {
    Scratch& state = scratch();
    if (state.root.empty()) {
        const std::string base = temporaryBase();
        // Sweeping is skipped while folders are being kept.
        if (!keepScratch()) sweepOrphans(base);
        const std::string root = base + "/" + ScratchPrefix + std::to_string(getpid());
        std::error_code ignored;
        // A new process can get the pid of an old one whose root is still there.
        fs::remove_all(root, ignored);  // a folder left by an earlier process of this number
        makeFolder(root);
        state.root = root;
    }
    const std::string dir = state.root + "/" + name;
    // A name already asked for in this test returns the existing folder, files and all.
    if (std::find(state.folders.begin(), state.folders.end(), dir) != state.folders.end())
        return dir;
    std::error_code ignored;
    fs::remove_all(dir, ignored);  // left by an earlier test of this process, when kept
    makeFolder(dir);
    state.folders.push_back(dir);
    return dir;
}

::testing::TestEventListener* scratchCleaner() { return new ScratchCleaner; }

std::string fontFile(bool bold) {
    const std::string game = bold ? "res/fonts/verdanab.ttf" : "res/fonts/verdana.ttf";
    // The path is relative, so it is found only from the project folder or from an OwnWorkingDir
    // that links res.
    if (std::ifstream(game).good()) return game;
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace test
