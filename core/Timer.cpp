/*
 * Stopwatch state: start() stamps the clock's ticks, and elapsed() subtracts that stamp whatever
 * running says.
 */
#include "core/Timer.h"

#include "core/Clock.h"

void Timer::clear() {
    startTime = 0;
    running = false;
}

void Timer::start() {
    startTime = Clock::ticks();
    running = true;
}

void Timer::stop() { running = false; }

int Timer::elapsed() const { return static_cast<int>(Clock::ticks() - startTime); }
