#include "objects/Boss.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

Boss::Boss(int x, int y, const Image& image) : GameObject(x, y, image) {}

void Boss::update() {
    Orbo* hero = level.getPlayer();
    // The dialogue box ignores lines already shown, so these may be asked every frame.
    if (hero && hero->x > GreetingX) dialogBox.show(GreetingLine, true, false);
    if (x > LedgeX) {
        gravity = Gravity;
        dialogBox.show(FallingLine, true, true);
    }
    if (hero && hero->x + PushReach >= x && y <= hero->y && hero->y <= y + PushBand) x += 1;
    if (belowMap()) dialogBox.show(DefeatLine, true, false);
    GameObject::update();
}
