#ifndef RONDIVALE_OBJECTS_BAT_H
#define RONDIVALE_OBJECTS_BAT_H

#include "objects/GameObject.h"

// Sleeps until the hero comes within reach horizontally, then flies up and down between the
// floor and the ceiling for good, facing the way the hero last crossed it. Its bite kills.
class Bat : public GameObject {
public:
    // The sleeping picture is a single frame; the flying strips have 16 px frames.
    Bat(int x, int y, const Image& sleeping, const Image& leftImage, const Image& rightImage);

    void update() override;

    static constexpr int WakeDistance = 31;  // px between left edges, horizontally only
    static constexpr float FlySpeed = 5.0f;  // px/frame, vertical
    static constexpr int CeilingProbe = 8;   // px above the top edge
    static constexpr int FloorProbe = 24;    // px below the top edge
    static constexpr int FrameWidth = 16;    // px

private:
    int batState = 0;  // 0 asleep, 1 flying down, 2 flying up
    Image leftImage;
    Image rightImage;
};

#endif
