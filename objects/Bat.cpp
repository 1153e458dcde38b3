#include "objects/Bat.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Bat::Bat(int x, int y, const Image& sleeping, const Image& leftImage, const Image& rightImage)
    : GameObject(x, y, sleeping), leftImage(leftImage), rightImage(rightImage) {}

void Bat::update() {
    Orbo* hero = level.getPlayer();
    if (hero) {
        if (overlaps(*hero) && !hero->isDead()) {
            sound.play(Sound::Bite);
            hero->kill(true, false);
        }
        // Face the side the hero has just crossed to, asleep or awake.
        if (hero->x >= x && hero->getPrevX() < x) setImage(rightImage);
        if (x >= hero->x && hero->getPrevX() > x) setImage(leftImage);

        if (batState == 0 && hero->x - WakeDistance <= x && x <= hero->x + WakeDistance) {
            sound.play(Sound::Bat);
            batState = 1;
            setImage(leftImage);
            setFrameWidth(FrameWidth);
        }
    }

    if (batState == 2) {
        if (!isFree(x, y - CeilingProbe)) batState = 1;
        vy = -FlySpeed;
    }
    // A bat that turned at the ceiling, or woke, above sets off downwards in this same frame.
    if (batState == 1) {
        if (!isFree(x, y + FloorProbe)) batState = 2;
        vy = FlySpeed;
    }
    GameObject::update();
}
