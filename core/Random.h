#ifndef RONDIVALE_CORE_RANDOM_H
#define RONDIVALE_CORE_RANDOM_H

// A uniform random integer in lo..hi (both included), from the standard generator. Each draw
// takes fifteen bits of rand(), so the arithmetic is the same wherever RAND_MAX is larger.
int randomInt(int lo, int hi);

// The arithmetic of randomInt for a given fifteen-bit draw r (0..32767), for tests.
int randomIntFrom(int r, int lo, int hi);

#endif
