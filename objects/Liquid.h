#ifndef RONDIVALE_OBJECTS_LIQUID_H
#define RONDIVALE_OBJECTS_LIQUID_H

#include "objects/GameObject.h"

// Water drawn over the hero. Pure scenery: it neither moves, animates, blocks nor harms.
class Liquid : public GameObject {
public:
    Liquid(int x, int y, const Image& image);

    void update() override;
};

#endif
