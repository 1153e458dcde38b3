// Any bytes as save.sav: toInt reads the first line like a plain formatted read, loadGame
// enters exactly the map that number names (and nothing for a number that is no map), and the
// title menu's "Load" starts play only with that map entered.

#include "FuzzSupport.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int MapCount = 18;
constexpr int StandingMap = 3;               // where the level stands before each load
constexpr std::size_t LongestFirstLine = 4096;  // characters the save's reader looks at

App* app = nullptr;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// White space, a sign, digits; anything else, or a number beyond int, is no number (-1).
int plainNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > -static_cast<long long>(INT_MIN)) return -1;
    }
    if (!negative && magnitude > INT_MAX) return -1;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void check(bool holds, const char* what, int index) {
    if (holds) return;
    std::fprintf(stderr, "save file with index %d: %s\n", index, what);
    std::abort();
}

void releaseOfReturn() {
    fuzz::holdKeys(fuzz::ReturnBit);
    input.update();
    fuzz::holdKeys(0);
    input.update();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string dir = fuzz::enterScratchDir("save");
    app = &fuzz::startGame(true);
    // Maps of their own, tiny and told apart by the hero's column: map i has it in column i.
    level.clear();
    for (int i = 0; i < MapCount; ++i) {
        const std::string path = dir + "/m" + std::to_string(i) + ".map";
        std::ofstream out(path);
        for (int c = 0; c < i; ++c) out << "00 ";
        out << "01 \n";
        for (int c = 0; c <= i; ++c) out << "02 ";
        out << "\n";
        level.addMap(path, Background());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeBytes(SaveFileName, data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string first = bytes.substr(0, bytes.find('\n'));
    if (first.size() > LongestFirstLine) first.resize(LongestFirstLine);
    const int index = plainNumber(first);
    const bool isMap = index >= 0 && index < MapCount;

    check(toInt(first) == index, "toInt differs from a plain read", index);

    level.loadMap(StandingMap);
    const long entries = level.getEntryCount();
    const bool entered = loadGame();
    check(entered == isMap, "loadGame's answer", index);
    check(level.getEntryCount() == entries + (isMap ? 1 : 0), "maps entered", index);
    check(level.getCurrentMap() == (isMap ? index : StandingMap), "the current map", index);
    check(level.getPlayer() != nullptr, "a map without its hero", index);
    check(level.getPlayer()->x == 16 * level.getCurrentMap(), "the hero's cell", index);

    // "Load" on the title menu after a game was left: no map is loaded then.
    level.unload();
    game.state = Title;
    TitleMenu* title = app->getResources()->getTitleMenu();
    title->select(TitleMenu::Load);
    releaseOfReturn();
    title->update();
    check((game.state == Play) == isMap, "play started by Load", index);
    if (game.state == Play) {
        check(level.isLoaded() && level.getCurrentMap() == index, "play without the saved map",
              index);
    }
    game.state = Title;
    return 0;
}
