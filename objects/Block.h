#ifndef RONDIVALE_OBJECTS_BLOCK_H
#define RONDIVALE_OBJECTS_BLOCK_H

#include "objects/GameObject.h"

// A terrain tile. It never moves; it matters only through the level's solids.
class Block : public GameObject {
public:
    Block(int x, int y, const Image& image);
};

#endif
