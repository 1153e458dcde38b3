#include "core/Clock.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

TEST(Timer, MeasuresTheGameClock) {
    Clock::useVirtual(5000);
    Timer timer;
    timer.clear();
    EXPECT_EQ(timer.elapsed(), 5000);  // a cleared timer counts from the clock's start
    timer.start();
    EXPECT_EQ(timer.elapsed(), 0);
    Clock::advance(1001);
    EXPECT_EQ(timer.elapsed(), 1001);
    timer.stop();
    Clock::advance(9);
    EXPECT_EQ(timer.elapsed(), 1010);  // stopping does not freeze it
    EXPECT_FALSE(timer.isRunning());
    Clock::useReal();
}

TEST(Timer, ReadsTheDifferenceAsSigned) {
    Clock::useVirtual(100);
    Timer timer;
    timer.start();
    Clock::useVirtual(40);  // the clock went back, as a wrapped counter would
    EXPECT_EQ(timer.elapsed(), -60);
    Clock::useReal();
}
