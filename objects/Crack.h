#ifndef RONDIVALE_OBJECTS_CRACK_H
#define RONDIVALE_OBJECTS_CRACK_H

#include "objects/GameObject.h"

// Ice that breaks under the hero's feet: it plays its breaking strip once and then drops away,
// still solid, so whoever stands on it falls with it.
class Crack : public GameObject {
public:
    // The cracked picture is a strip of 16 px frames; with fewer than nine the ice never falls.
    Crack(int x, int y, const Image& image, const Image& crackedImage);

    void update() override;

    static constexpr int FrameWidth = 16;   // px
    static constexpr int BrokenFrame = 8;   // the strip freezes here and the ice falls
    static constexpr int FootDepth = 17;    // px below the hero's top of its foot points
    static constexpr int FootSpan = 15;     // px from the hero's left foot point to its right
    static constexpr float Gravity = 1.0f;  // px/frame per frame

private:
    Image crackedImage;
    bool triggered = false;
};

#endif
