#ifndef RONDIVALE_OBJECTS_BOSS_H
#define RONDIVALE_OBJECTS_BOSS_H

#include "objects/GameObject.h"

// The ruler of Vevevozarid: a heavy solid block the hero shoves along one pixel per frame until
// it drops off its ledge, which ends the game through the dialogue. It never harms the hero.
class Boss : public GameObject {
public:
    Boss(int x, int y, const Image& image);

    void update() override;

    static constexpr int GreetingX = 1100;  // px: the hero past this raises the greeting line
    static constexpr int LedgeX = 1280;     // px: the boss past this falls
    static constexpr int PushReach = 16;    // px from the hero's left edge to the boss's
    static constexpr int PushBand = 48;     // px below the boss's top where the hero's top pushes
    static constexpr float Gravity = 1.0f;  // px/frame per frame
    static constexpr int GreetingLine = 25;
    static constexpr int FallingLine = 28;
    static constexpr int DefeatLine = 29;
};

#endif
