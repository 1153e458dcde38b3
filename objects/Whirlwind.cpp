#include "objects/Whirlwind.h"

#include "app/Globals.h"
#include "core/Random.h"
#include "objects/Orbo.h"

Whirlwind::Whirlwind(int x, int y, const Image& image) : GameObject(x, y, image, FrameWidth) {
    vx = DriftSpeed;
    depth = -2;
}

void Whirlwind::update() {
    // Updated after the hero, so it catches the hero's current position, dead or alive.
    Orbo* hero = level.getPlayer();
    if (hero && overlaps(*hero)) {
        hero->x = x + HeroOffset;
        hero->vy = LaunchSpeed;
        sound.play(Sound::Whirlwind);
    }
    if (randomInt(0, ReverseRange) == 1) vx = -vx;
    // The left-hand wall is tested last, so walls on both sides leave it drifting right.
    if (!isFree(x + RightProbe, y + ProbeDepth)) vx = -DriftSpeed;
    if (!isFree(x - LeftProbe, y + ProbeDepth)) vx = DriftSpeed;
    GameObject::update();
}
