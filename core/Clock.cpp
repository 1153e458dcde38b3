/*
 * A pair of static fields switches every reader between SDL_GetTicks and a counter that moves only
 * through advance.
 */
#include "core/Clock.h"

bool Clock::virtualMode = false;
Uint32 Clock::virtualNow = 0;

Uint32 Clock::ticks() { return virtualMode ? virtualNow : SDL_GetTicks(); }

void Clock::useVirtual(Uint32 start) {
    virtualMode = true;
    virtualNow = start;
}

void Clock::advance(Uint32 ms) { virtualNow += ms; }

void Clock::useReal() { virtualMode = false; }

bool Clock::isVirtual() { return virtualMode; }
