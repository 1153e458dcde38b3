#ifndef RONDIVALE_WORLD_OBJECTFACTORY_H
#define RONDIVALE_WORLD_OBJECTFACTORY_H

#include "objects/GameObject.h"

class PictureCache;

#include <memory>
#include <string>

// The map codes: what each cell of a map file creates.
constexpr int HeroCode = 1;
constexpr int SquareCode = 43;
constexpr int LastObjectCode = 45;

struct CreatedObject {
    std::unique_ptr<GameObject> object;  // null for an empty cell
    bool solid = false;                  // belongs in the level's solids
    // A solid that never moves nor changes its size while its map is loaded (terrain), so the
    // level may index it by place; cracks and the boss move and are not fixed.
    bool fixed = false;
};

// Creates the object of a map code with its top-left corner at (x, y) in level pixels, its
// pictures taken from `pictures` (the loader keeps one cache for a whole entry, so every object
// of a map built from the same file shares its surface). Codes outside 1..45 are empty cells.
// A square's picture is drawn at random, one draw of randomInt per square.
CreatedObject createObject(int code, int x, int y, PictureCache& pictures);
// The same with the object's pictures loaded afresh for it alone.
CreatedObject createObject(int code, int x, int y);

// The picture of a square for a draw of randomInt(0, 6): square1 to square5, with 0 and 6 also
// giving square1.
std::string squarePicture(int draw);

#endif
