#include "objects/Boulder.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

namespace {
constexpr int BoulderRelease = 31;  // px
constexpr int BoulderFarProbe = 32; // px below its top: it is two cells tall
}  // namespace

// The row it was placed on only marks its column: it always waits at the top of the map.
Boulder::Boulder(int x, int, const Image& image)
    : Boulder(x, 0, image, Fall{BoulderRelease, BoulderFarProbe, true}) {}

Boulder::Boulder(int x, int y, const Image& image, const Fall& fall)
    : GameObject(x, y, image), fall(fall) {
    depth = 1;
}

void Boulder::update() {
    Orbo* hero = level.getPlayer();
    if (hero && fallState == 0 && hero->x - fall.releaseDistance <= x &&
        x <= hero->x + fall.releaseDistance) {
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
        const bool landed = !isFree(x, y + NearProbe) ||
                            (fall.farProbe > 0 && !isFree(x, y + fall.farProbe));
        if (landed) {
            if (fall.landingSound) sound.play(Sound::BoulderLand);
            gravity = 0.0f;
            collide();
            fallState = 3;
        }
    }
    GameObject::update();
}
