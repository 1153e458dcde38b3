#include "objects/Orbo.h"

#include "app/Globals.h"

Orbo::Orbo(int x, int y, const Image& image, const Image& deathImage)
    : GameObject(x, y, image), deathImage(deathImage) {
    depth = -1;
}

// Standing needs one foot on the ground; landing needs both.
bool Orbo::stands() const {
    const int w = frameWidth;
    const int h = height();
    return !isFree(x, y + h) || !isFree(x + w - 1, y + h);
}

bool Orbo::landed() const {
    const int w = frameWidth;
    const int h = height();
    return !isFree(x, y + h) && !isFree(x + w - 1, y + h);
}

bool Orbo::hasHeadRoom() const {
    const int w = frameWidth;
    return (isFree(x, y - 1) && isFree(x + w - 1, y - 1)) ||
           (isFree(x, y - 8) && isFree(x + w - 1, y - 8));
}

void Orbo::update() {
    if (dead || !controllable) {
        vx = 0.0f;
    } else {
        if (input.isDown(SDLK_SPACE) && stands() && hasHeadRoom()) {
            sound.play(Sound::Jump);
            vy = -jumpSpeed;
        }
        if (!input.isDown(SDLK_LEFT) && !input.isDown(SDLK_RIGHT)) {
            vx = 0.0f;
        } else {
            if (input.isDown(SDLK_LEFT)) vx = -WalkSpeed;
            if (input.isDown(SDLK_RIGHT)) vx = WalkSpeed;
        }
    }

    if (dead && deathTimer.elapsed() > DeathWait) {
        level.reload();  // deletes this object
        return;
    }

    if (level.getCurrentMap() == 0 && x > MusicChangeX) music.play(Music::Empty);

    GameObject::update();

    if (landed()) {
        if (vy >= FatalLandingSpeed) kill(true, true);
        gravity = 0.0f;
        vy = 0.0f;
    } else {
        gravity = Gravity;
    }

    collide();

    if (belowMap()) kill(false, false);  // rebuilds the map: nothing of this object after it
}

void Orbo::kill(bool showDeath, bool playSound) {
    if (playSound) sound.play(Sound::Die);
    if (!showDeath) {
        level.reload();
        return;
    }
    deathTimer.start();
    dead = true;
    vx = 0.0f;
    setImage(deathImage);
}
