#include "world/SaveFile.h"

#include "app/Globals.h"

#include <cstdio>
#include <fstream>
#include <sstream>

void saveGame() {
    const std::string temporary = std::string(SaveFileName) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        if (!out) return;
        out << level.getCurrentMap();
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), SaveFileName) != 0) std::remove(temporary.c_str());
}

bool loadGame() {
    std::ifstream in(SaveFileName);
    if (!in) return false;
    std::string first;
    std::getline(in, first);
    const int index = toInt(first);
    level.loadMap(index);
    return index >= 0 && index < level.getMapCount();
}

bool fileExists(const std::string& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

int toInt(const std::string& text) {
    std::istringstream stream(text);
    int value = -1;
    if (!(stream >> value)) return -1;
    return value;
}
