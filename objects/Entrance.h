#ifndef RONDIVALE_OBJECTS_ENTRANCE_H
#define RONDIVALE_OBJECTS_ENTRANCE_H

#include "objects/GameObject.h"

// A map exit: touching it takes the hero to the next map.
class Entrance : public GameObject {
public:
    Entrance(int x, int y, const Image& image);

    // Entering the next map deletes this object along with the rest of the map.
    void update() override;
};

#endif
