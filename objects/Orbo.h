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

    static constexpr float JumpSpeed = 11.0f;       // px/frame upward
    static constexpr float WalkSpeed = 4.0f;        // px/frame
    static constexpr float Gravity = 1.0f;          // px/frame per frame
    static constexpr float FatalLandingSpeed = 18.0f;  // px/frame: a fall of more than 153 px
    static constexpr int DeathWait = 1000;          // ms before the map is rebuilt
    static constexpr int MusicChangeX = 900;        // px into the village

private:
    bool stands() const;
    bool hasHeadRoom() const;
    bool landed() const;

    float jumpSpeed = JumpSpeed;
    Timer deathTimer;
    bool dead = false;
    Image deathImage;
};

#endif
