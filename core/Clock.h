#ifndef RONDIVALE_CORE_CLOCK_H
#define RONDIVALE_CORE_CLOCK_H

#include <SDL/SDL.h>

// The millisecond clock that every Timer reads. By default it is SDL_GetTicks; tests, replays
// and the benchmark switch it to a virtual clock that only moves when they advance it, so a
// recorded game runs faster than real time with exactly the same timings.
class Clock {
public:
    static Uint32 ticks();

    // Switch to the virtual clock, starting at the given time.
    static void useVirtual(Uint32 start);
    static void advance(Uint32 ms);
    // Back to SDL_GetTicks.
    static void useReal();
    static bool isVirtual();

private:
    static bool virtualMode;
    static Uint32 virtualNow;
};

#endif
