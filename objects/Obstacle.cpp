/*
 * Each frame kills a live hero overlapping it, showing his death picture and playing the sound.
 */
#include "objects/Obstacle.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Obstacle::Obstacle(int x, int y, const Image& image) : GameObject(x, y, image) {}

void Obstacle::update() {
    Orbo* hero = level.getPlayer();
    if (hero && overlaps(*hero) && !hero->isDead()) hero->kill(true, true);
}
