#ifndef RONDIVALE_CORE_GAMEPADS_H
#define RONDIVALE_CORE_GAMEPADS_H

#include "core/PadMap.h"

#include <SDL/SDL.h>

#include <vector>

// The pads that were plugged in when the game started, read together as one. Pads are looked
// for once: one plugged in later is not seen until the next start.
class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Opens every pad SDL's joystick subsystem lists (none when it was not started); how many.
    int open();
    // What all pads hold now.
    PadState read() const;
    void close();

private:
    std::vector<SDL_Joystick*> pads;
};

#endif
