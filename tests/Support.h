#ifndef RONDIVALE_TESTS_SUPPORT_H
#define RONDIVALE_TESTS_SUPPORT_H

// Helpers shared by the tests: keys held through SDL's own key-state array, the virtual clock,
// small hand-built levels and pixels read from the display.

#include "app/Globals.h"
#include "core/Clock.h"
#include "gui/Image.h"
#include "objects/GameObject.h"

#include <SDL/SDL.h>

#include <initializer_list>
#include <string>

namespace testing {
class TestEventListener;
}

namespace test {

// Holds (or lets go of) a key in the array that SDL_GetKeyState returns; the next
// Input::update sees it.
void setKey(int key, bool down);
void releaseAllKeys();
// Sets the keys, then takes the frame's snapshot.
void frameKeys(std::initializer_list<int> held);

// A solid-colour picture file of the given size in a scratch folder; its path.
std::string pictureFile(int width, int height, Uint32 rgba = 0xff8040ff);
// That picture, loaded.
Image makeImage(int width, int height, Uint32 rgba = 0xff8040ff);

// Builds levels by hand: objects added here belong to the level like loaded ones.
class LevelBuilder {
public:
    LevelBuilder(int widthPx, int heightPx);
    ~LevelBuilder();
    // A 16x16 solid block at a cell, fixed in place as terrain is.
    GameObject* block(int column, int row);
    // A row of blocks from column first to last inclusive.
    void floor(int row, int first, int last);
    template <class T>
    T* add(T* object, bool solid = false) {
        level.addObject(object, solid);
        return object;
    }
    void finish();  // sorts by depth, as a load does
};

// The pixel of the display surface at (x, y) as 0xRRGGBB.
Uint32 pixelAt(int x, int y);
void clearScreen(Uint32 rgb = 0x000000);

// Writes a file (text mode is not special on this platform: bytes are written as given).
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

// A scratch folder of the running test, NAME under this process's own folder in $TMPDIR (else
// /tmp): empty when first asked for, the same folder for the same name until the test ends,
// and then removed with everything in it, passed or failed. RONDIVALE_KEEP_SCRATCH=1 keeps
// them, and the test's output names each one. A folder that cannot be made throws
// std::runtime_error with the system's reason, which fails the test (never another folder).
std::string scratchDir(const std::string& name);
// Makes FOLDER and its parents; throws std::runtime_error naming FOLDER and the reason.
void makeFolder(const std::string& folder);
// The listener TestMain installs: removes the running test's scratch folders when it ends,
// and this process's own folder when the program ends.
::testing::TestEventListener* scratchCleaner();

// The game's regular or bold font file, or the system's DejaVu Sans of the same face while
// res/fonts has not been filled yet.
std::string fontFile(bool bold);

}  // namespace test

#endif
