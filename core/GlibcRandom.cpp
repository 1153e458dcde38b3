#include "core/GlibcRandom.h"

void GlibcRandom::reseed(unsigned seed) {
    if (seed == 0) seed = 1;
    // state[i] = 16807 * state[i - 1] % 2147483647, in the library's own 32-bit steps: a seed
    // above 2^31 is taken as the negative number it is as a 32-bit int.
    std::int32_t word = static_cast<std::int32_t>(seed);
    state[0] = word;
    for (int i = 1; i < Degree; ++i) {
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        std::int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = static_cast<std::int32_t>(next);
        state[i] = word;
    }
    front = Separation;
    rear = 0;
    // The library throws away the first 310 numbers.
    for (int i = 0; i < 10 * Degree; ++i) next();
}

int GlibcRandom::next() {
    const std::uint32_t sum = static_cast<std::uint32_t>(state[front]) + static_cast<std::uint32_t>(state[rear]);
    state[front] = static_cast<std::int32_t>(sum);
    front = (front + 1) % Degree;
    rear = (rear + 1) % Degree;
    return static_cast<int>(sum >> 1);
}
