#include "Support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace test {

void setKey(int key, bool down) {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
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
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0xff000000,
                             0x00ff0000, 0x0000ff00, 0x000000ff);
    SDL_FillRect(surface, nullptr, rgba);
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
    static Image tile = makeImage(16, 16, 0x806040ff);
    GameObject* tileObject = new GameObject(column * 16, row * 16, tile);
    level.addObject(tileObject, true, true);
    return tileObject;
}

void LevelBuilder::floor(int row, int first, int last) {
    for (int c = first; c <= last; ++c) block(c, row);
}

void LevelBuilder::finish() { level.sortByDepth(); }

Uint32 pixelAt(int x, int y) {
    SDL_LockSurface(screen);
    const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    SDL_UnlockSurface(screen);
    Uint8 r, g, b;
    SDL_GetRGB(value, screen->format, &r, &g, &b);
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

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string scratchDir(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base ? base : "/tmp") + "/rondivale-test-" +
                      std::to_string(getpid()) + "-" + name;
    std::string command = "mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0) return "/tmp";
    return dir;
}

std::string fontFile(bool bold) {
    const std::string game = bold ? "res/fonts/verdanab.ttf" : "res/fonts/verdana.ttf";
    if (std::ifstream(game).good()) return game;
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace test
