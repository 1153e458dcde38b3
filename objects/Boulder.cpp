#include "objects/Boulder.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Boulder::Boulder(int x, int, const Image& image) : GameObject(x, 0, image) { depth = 1; }

void Boulder::update() {
    Orbo* hero = level.getPlayer();
    if (hero && fallState == 0 && hero->x - ReleaseDistance <= x && x <= hero->x + ReleaseDistance) {
        gravity = Gravity;
        fallState = 1;
    }
    // While still inside the rock it started in, it falls through it harmlessly.
    if (fallState == 1) {
        if (!isFree(x, y)) {
            GameObject::update();
            return;
        }
        fallState = 2;
    }
    if (fallState == 2) {
        if (hero && overlaps(*hero) && !hero->isDead() && vy != 0.0f) hero->kill(true, true);
        // Measured with the width, as the boulder is square.
        if (y + imageRef().getWidth() > level.getHeight()) y = level.getHeight() - PutBackHeight;
        if (!isFree(x, y + NearProbe) || !isFree(x, y + FarProbe)) {
            sound.play(Sound::BoulderLand);
            gravity = 0.0f;
            collide();
            fallState = 3;
        }
    }
    GameObject::update();
}
