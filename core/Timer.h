#ifndef RONDIVALE_CORE_TIMER_H
#define RONDIVALE_CORE_TIMER_H

#include <SDL/SDL.h>

// A millisecond stopwatch over the game clock.
class Timer {
public:
    void clear();
    void start();
    // Only marks the timer as stopped: elapsed() keeps counting from the start time.
    void stop();
    // Time since start, as an unsigned difference read as signed. A cleared timer that was
    // never started answers the time since the clock began.
    int elapsed() const;
    bool isRunning() const { return running; }

private:
    Uint32 startTime = 0;
    bool running = false;
};

#endif
