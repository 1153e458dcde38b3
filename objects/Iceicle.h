#ifndef RONDIVALE_OBJECTS_ICEICLE_H
#define RONDIVALE_OBJECTS_ICEICLE_H

#include "objects/GameObject.h"

// An icicle hanging where it was placed: it drops when the hero comes right beneath it, kills
// what it falls on and lands silently on the first solid below.
class Iceicle : public GameObject {
public:
    Iceicle(int x, int y, const Image& image);

    void update() override;

    static constexpr int ReleaseDistance = 15;  // px between left edges, horizontally only
    static constexpr float Gravity = 1.0f;      // px/frame per frame
    static constexpr int PutBackHeight = 32;    // px above the level's bottom edge
    static constexpr int LandingProbe = 16;     // px below the top edge

private:
    int fallState = 0;  // 0 waiting, 1 released, 2 falling, 3 landed
};

#endif
