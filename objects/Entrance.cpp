#include "objects/Entrance.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Entrance::Entrance(int x, int y, const Image& image) : GameObject(x, y, image) {}

void Entrance::update() {
    GameObject::update();
    Orbo* hero = level.getPlayer();
    if (hero && overlaps(*hero)) level.nextMap();  // this object is gone once the map changes
}
