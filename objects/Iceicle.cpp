#include "objects/Iceicle.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Iceicle::Iceicle(int x, int y, const Image& image) : GameObject(x, y, image) { depth = 1; }

void Iceicle::update() {
    Orbo* hero = level.getPlayer();
    if (hero && fallState == 0 && hero->x - ReleaseDistance <= x && x <= hero->x + ReleaseDistance) {
        gravity = Gravity;
        fallState = 1;
    }
    if (fallState == 1) {
        if (!isFree(x, y)) {
            GameObject::update();
            return;
        }
        fallState = 2;
    }
    if (fallState == 2) {
        if (hero && overlaps(*hero) && !hero->isDead() && vy != 0.0f) hero->kill(true, true);
        if (y + imageRef().getWidth() > level.getHeight()) y = level.getHeight() - PutBackHeight;
        if (!isFree(x, y + LandingProbe)) {
            gravity = 0.0f;
            collide();
            fallState = 3;
        }
    }
    GameObject::update();
}
