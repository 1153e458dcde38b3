#include "world/SaveFile.h"

#include "app/Globals.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
// Only the start of the first line can hold the index; reading stops here, so a damaged save
// file of any size is never taken into memory.
constexpr std::size_t LongestFirstLine = 4096;  // characters

bool savingOn = true;

// Only a regular file is opened: opening a named pipe waits until something writes into it,
// which would freeze the game on the title menu.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
}  // namespace

void setSaving(bool on) { savingOn = on; }

void saveGame() {
    if (!savingOn) return;
    const std::string temporary = std::string(SaveFileName) + ".tmp";
    std::ofstream out(temporary, std::ios::out | std::ios::trunc);
    if (!out) return;
    out << level.getCurrentMap();
    out.close();
    // A save that did not reach the disk whole must not replace the old one.
    if (!out) {
        std::remove(temporary.c_str());
        return;
    }
    if (std::rename(temporary.c_str(), SaveFileName) == 0) {
#ifdef __EMSCRIPTEN__
        // The page copies the folder into the browser's storage in one transaction: the stored
        // save is the old one or the new one, never half of it.
        EM_ASM({ if (Module.syncSaves) Module.syncSaves(); });
#endif
        return;
    }
#ifdef _WIN32
    // Windows refuses to rename onto an existing file; the old save has to go first.
    std::remove(SaveFileName);
    if (std::rename(temporary.c_str(), SaveFileName) == 0) return;
#endif
    std::remove(temporary.c_str());
}

bool loadGame() {
    if (!isRegularFile(SaveFileName)) return false;
    std::ifstream in(SaveFileName);
    if (!in) return false;
    std::string first;
    char c = 0;
    while (first.size() < LongestFirstLine && in.get(c) && c != '\n') first += c;
    const int index = toInt(first);
    level.loadMap(index);
    return index >= 0 && index < level.getMapCount();
}

bool fileExists(const std::string& path) {
    if (!isRegularFile(path)) return false;
    std::ifstream in(path);
    return static_cast<bool>(in);
}

int toInt(const std::string& text) {
    std::istringstream stream(text);
    int value = -1;
    if (!(stream >> value)) return -1;
    return value;
}
