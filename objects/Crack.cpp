/*
 * Ice that starts its cracked strip once a foot point of the hero enters it. When the strip
 * reaches frame 8, the ice stops animating and falls under gravity.
 */
#include "objects/Crack.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Crack::Crack(int x, int y, const Image& image, const Image& crackedImage)
    : GameObject(x, y, image), crackedImage(crackedImage) {}

void Crack::update() {
    // This runs before the animation step in GameObject::update, so frame 8 is the frame that
    // stays on screen.
    if (frame == BrokenFrame) {
        animated = false;
        gravity = Gravity;
    }
    Orbo* hero = level.getPlayer();
    // The triggered flag makes the swap to the cracked strip happen only once.
    if (hero && !triggered) {
        const int footY = hero->y + FootDepth;
        // containsPoint is strict, so a foot point lying exactly on the ice's edge does not count.
        if (containsPoint(hero->x, footY) || containsPoint(hero->x + FootSpan, footY)) {
            triggered = true;
            setFrameWidth(FrameWidth);
            setImage(crackedImage);
        }
    }
    GameObject::update();
}
