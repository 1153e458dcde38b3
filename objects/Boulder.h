#ifndef RONDIVALE_OBJECTS_BOULDER_H
#define RONDIVALE_OBJECTS_BOULDER_H

#include "objects/GameObject.h"

// A boulder waiting at the top of the map: it drops when the hero passes beneath, kills what it
// falls on, and lands with a thud on the first solid below.
class Boulder : public GameObject {
public:
    // Starts at the top of the map (y 0), whatever row it was placed on.
    Boulder(int x, int y, const Image& image);

    void update() override;

    static constexpr float Gravity = 1.0f;    // px/frame per frame
    static constexpr int PutBackHeight = 32;  // px above the level's bottom edge
    static constexpr int NearProbe = 16;      // px below the top edge

protected:
    // What sets one kind of falling hazard apart from another.
    struct Fall {
        int releaseDistance;  // px between left edges, horizontally only
        int farProbe;         // px below the top edge of a second landing probe; 0 for none
        bool landingSound;
    };
    Boulder(int x, int y, const Image& image, const Fall& fall);

private:
    Fall fall;
    int fallState = 0;  // 0 waiting, 1 released, 2 falling, 3 landed
};

#endif
