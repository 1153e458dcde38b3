#ifndef RONDIVALE_WORLD_OBJECTFACTORY_H
#define RONDIVALE_WORLD_OBJECTFACTORY_H

#include "objects/GameObject.h"

#include <memory>
#include <string>

// The map codes: what each cell of a map file creates.
constexpr int HeroCode = 1;
constexpr int SquareCode = 43;
constexpr int LastObjectCode = 45;

struct CreatedObject {
    std::unique_ptr<GameObject> object;  // null for an empty cell
    bool solid = false;                  // belongs in the level's solids
};

// Creates the object of a map code with its top-left corner at (x, y) in level pixels, its
// pictures loaded afresh for it alone. Codes outside 1..45 are empty cells. A square's picture
// is drawn at random, one draw of randomInt per square.
CreatedObject createObject(int code, int x, int y);

// The picture of a square for a draw of randomInt(0, 6): square1 to square5, with 0 and 6 also
// giving square1.
std::string squarePicture(int draw);

#endif
