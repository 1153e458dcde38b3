/*
 * Each frame kills a live hero it overlaps, then paces: the speed follows walkState, and a solid
 * at the probe ahead flips walkState and swaps to the strip facing the other way.
 */
#include "objects/WalkerEnemy.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

WalkerEnemy::WalkerEnemy(int x, int y, const Image& leftImage, const Image& rightImage, int speed)
    : GameObject(x, y, rightImage, FrameWidth),
      speed(speed),
      leftImage(leftImage),
      rightImage(rightImage) {}

void WalkerEnemy::update() {
    Orbo* hero = level.getPlayer();
    if (hero && overlaps(*hero) && !hero->isDead()) hero->kill(true, true);

    // For a walker 16 px tall at y 100, both probes test y 108.
    const int probeY = y + height() - ProbeRise;
    if (walkState == 0) {
        vx = static_cast<float>(speed);
        if (!isFree(x + AheadRight, probeY)) {
            setImage(leftImage);
            walkState = 1;
        }
    } else {
        vx = static_cast<float>(-speed);
        if (!isFree(x - AheadLeft, probeY)) {
            setImage(rightImage);
            walkState = 0;
        }
    }
    // The move below still uses this frame's speed: a turn shows from the next frame.
    GameObject::update();
}
