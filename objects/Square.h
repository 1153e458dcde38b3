#ifndef RONDIVALE_OBJECTS_SQUARE_H
#define RONDIVALE_OBJECTS_SQUARE_H

#include "objects/GameObject.h"

// A harmless resident of the enemy town: wanders left and right at random and stops for good
// the first time there is no ground just beyond its lower right corner.
class Square : public GameObject {
public:
    Square(int x, int y, const Image& image);

    void update() override;

    static constexpr float Speed = 2.0f;  // px/frame
    static constexpr int TurnLeftRange = 40;  // turns left when randomInt(0, 40) draws 1
    static constexpr int TurnRightRange = 4;  // turns back when randomInt(0, 4) draws 1
    static constexpr int GroundProbe = 17;    // px right of and below the top-left corner

private:
    int squareState = 0;  // 0 walking right, 1 walking left, 2 stopped for good
};

#endif
