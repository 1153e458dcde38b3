#ifndef RONDIVALE_OBJECTS_ORBO_H
#define RONDIVALE_OBJECTS_ORBO_H

#include "core/Timer.h"
#include "objects/GameObject.h"

// The hero. Walks, jumps, lands on solids, dies from falls, hazards and enemies, and then has
// the level rebuild its map.
class Orbo : public GameObject {
public:
    Orbo(int x, int y, const Image& image, const Image& deathImage);

    void update() override;
    bool isDead() const { return dead; }
    // A death with the picture waits a second before the map is rebuilt; one without it
    // rebuilds the map at once, which deletes this object: the caller must not touch it after.
    void kill(bool showDeath, bool playSound);

    bool controllable = true;

    // The movement of one frame is motion::heroStep's; its speeds are these.
    static constexpr float JumpSpeed = motion::HeroJumpSpeed;
    static constexpr float WalkSpeed = motion::HeroWalkSpeed;
    static constexpr float Gravity = motion::HeroGravity;
    static constexpr float FatalLandingSpeed = motion::HeroFatalLandingSpeed;
    static constexpr int DeathWait = 1000;          // ms before the map is rebuilt
    static constexpr int MusicChangeX = 900;        // px into the village

private:
    Timer deathTimer;
    bool dead = false;
    Image deathImage;
};

#endif
