#ifndef RONDIVALE_OBJECTS_OBSTACLE_H
#define RONDIVALE_OBJECTS_OBSTACLE_H

#include "objects/GameObject.h"

// Deadly scenery (cacti, stalagmites, stalactites): still, and fatal to a live hero touching it.
class Obstacle : public GameObject {
public:
    Obstacle(int x, int y, const Image& image);

    void update() override;
};

#endif
