#ifndef RONDIVALE_OBJECTS_WALKERENEMY_H
#define RONDIVALE_OBJECTS_WALKERENEMY_H

#include "objects/GameObject.h"

// Spiders, scorpions, penguins and snowmen: pace left and right, turning only at walls (they
// walk straight over gaps and never fall), and kill a live hero they touch.
class WalkerEnemy : public GameObject {
public:
    // Starts walking right with the right-facing strip; both strips have 16 px frames.
    WalkerEnemy(int x, int y, const Image& leftImage, const Image& rightImage, int speed);

    void update() override;

    static constexpr int FrameWidth = 16;  // px
    static constexpr int AheadRight = 24;  // px from the left edge to the right-hand wall probe
    static constexpr int AheadLeft = 8;    // px left of the left edge to the left-hand probe
    static constexpr int ProbeRise = 8;    // px above the bottom edge for both probes

private:
    int walkState = 0;  // 0 walking right, 1 walking left
    int speed;          // px/frame
    Image leftImage;
    Image rightImage;
};

#endif
