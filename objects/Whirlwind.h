#ifndef RONDIVALE_OBJECTS_WHIRLWIND_H
#define RONDIVALE_OBJECTS_WHIRLWIND_H

#include "objects/GameObject.h"

// A desert whirlwind drifting along the ground, turning at walls and at random; it flings the
// hero (dead or alive) high into the air.
class Whirlwind : public GameObject {
public:
    // The picture is a strip of 32 px frames; it starts drifting right.
    Whirlwind(int x, int y, const Image& image);

    void update() override;

    static constexpr int FrameWidth = 32;       // px
    static constexpr float DriftSpeed = 1.0f;   // px/frame
    static constexpr float LaunchSpeed = -20.0f;  // px/frame given to the hero
    static constexpr int HeroOffset = 16;       // px from its left edge to the hero's
    static constexpr int ReverseRange = 20;     // reverses when randomInt(0, 20) draws 1
    static constexpr int RightProbe = 40;       // px right of the left edge
    static constexpr int LeftProbe = 8;         // px left of the left edge
    static constexpr int ProbeDepth = 16;       // px below the top edge
};

#endif
