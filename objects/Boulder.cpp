#include "objects/Boulder.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

// The row it was placed on only marks its column: it always waits at the top of the map.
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
        // The picture is square, so its width serves as its height here.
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
