#ifndef RONDIVALE_CORE_GLIBCRANDOM_H
#define RONDIVALE_CORE_GLIBCRANDOM_H

#include <cstdint>

// The generator behind rand() and srand() in the GNU C library (its default additive feedback
// generator, "TYPE_3"), number for number. The game draws from rand(); a build on another C
// library (the browser's) draws from this one, so that a seed gives the same game as on Linux.
class GlibcRandom {
public:
    explicit GlibcRandom(unsigned seed = 1) { reseed(seed); }
    // As srand(seed): 0 counts as 1.
    void reseed(unsigned seed);
    // As rand(): 0..2147483647.
    int next();

private:
    static constexpr int Degree = 31;      // words of state
    static constexpr int Separation = 3;   // the distance of the two taps
    std::int32_t state[Degree] = {};
    int front = Separation;
    int rear = 0;
};

#endif
