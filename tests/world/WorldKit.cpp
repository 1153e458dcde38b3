/*
 * Test helpers for the world tests. ScratchCwd moves the working directory into a fresh scratch
 * folder whose res links back to the starting directory's res, and its destructor moves back.
 * samePicture compares two images pixel by pixel. writeMap, mapPath and registerMaps write map
 * files and make them the level's maps.
 */
#include "WorldKit.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace worldkit {

ScratchCwd::ScratchCwd(const std::string& name) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) original = buffer;
    dir = test::scratchDir(name);
    // Clearing the old save and res link first gives each run a clean start and keeps symlink from
    // failing on an existing name.
    std::remove((dir + "/save.sav").c_str());
    std::remove((dir + "/res").c_str());
    if (symlink((original + "/res").c_str(), (dir + "/res").c_str()) != 0)
        std::perror("symlink res");
    mkdir((dir + "/maps").c_str(), 0755);
    if (chdir(dir.c_str()) != 0) std::perror("chdir scratch");
}

ScratchCwd::~ScratchCwd() {
    if (chdir(original.c_str()) != 0) std::perror("chdir back");
}

bool samePicture(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    SDL_Surface* sa = a.getSurface();
    SDL_Surface* sb = b.getSurface();
    if (!sa || !sb) return !sa && !sb;
    if (sa->format->BytesPerPixel != sb->format->BytesPerPixel) return false;
    SDL_LockSurface(sa);
    SDL_LockSurface(sb);
    bool same = true;
    // Only the pixel bytes of a row are compared, because pitch may add padding that differs
    // between the two surfaces.
    const int rowBytes = sa->w * sa->format->BytesPerPixel;
    for (int y = 0; y < sa->h && same; ++y) {
        const Uint8* ra = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
        const Uint8* rb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
        same = std::memcmp(ra, rb, rowBytes) == 0;
    }
    SDL_UnlockSurface(sb);
    SDL_UnlockSurface(sa);
    return same;
}

void writeMap(const std::string& path, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    test::writeFile(path, text);
}

// For example, index 3 gives "maps/m3.map".
std::string mapPath(int index) { return "maps/m" + std::to_string(index) + ".map"; }

void registerMaps(int count) {
    level.clear();
    for (int i = 0; i < count; ++i) level.addMap(mapPath(i), Background());
}

void loadTracks() {
    // The list order sets which number each track gets.
    for (const char* name : {"theme", "empty", "cave", "desert", "mountain", "boss"})
        music.load(std::string("res/music/") + name + ".ogg");
}

}  // namespace worldkit
