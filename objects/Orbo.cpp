/*
 * Drives the hero: each frame either rebuilds the map once the death wait is over, or reads the
 * arrow and Space keys (none while dead or not controllable), steps his body with motion::heroStep
 * over the level's solids and writes it back. kill either shows the death and starts the wait, or
 * reloads at once.
 */
#include "objects/Orbo.h"

#include "app/Globals.h"

Orbo::Orbo(int x, int y, const Image& image, const Image& deathImage)
    : GameObject(x, y, image), deathImage(deathImage) {
    depth = -1;
}

void Orbo::update() {
    if (dead && deathTimer.elapsed() > DeathWait) {
        level.reload();  // deletes this object
        return;
    }

    if (level.getCurrentMap() == 0 && x > MusicChangeX) music.play(Music::Empty);

    motion::Keys keys;
    if (!dead && controllable) {
        keys.left = input.isDown(SDLK_LEFT);
        keys.right = input.isDown(SDLK_RIGHT);
        keys.jump = input.isDown(SDLK_SPACE);
    }
    animate();
    // Saved before the step, so getPrevX and getPrevY give where this frame began.
    prevX = x;
    prevY = y;
    motion::Body b = body();
    const motion::HeroFrame done =
        motion::heroStep(b, keys, LevelTerrain{*this}, level.getHeight(), floorOfTheWorld(),
                         [this](motion::Body& dying) {
                             // Shown dead where he landed: his box is now the death picture's.
                             setBody(dying);
                             kill(true, true);
                             // Read back so the push-out that follows works on the death picture's
                             // box.
                             dying = body();
                         });
    setBody(b);
    if (done.jumped) sound.play(Sound::Jump);

    if (done.belowMap) kill(false, false);  // rebuilds the map: nothing of this object after it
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
