#ifndef RONDIVALE_WORLD_RUNTIME_H
#define RONDIVALE_WORLD_RUNTIME_H

#include <string>

// A run through a map as a player reads it: its game time, from frames of 33 ms, in minutes,
// seconds and hundredths, the frames, and the deaths on the way ("1:02.37 (1890 frames),
// 2 deaths"). Game time, not the clock's: a slow machine plays the same run in the same time.
std::string describeRun(long frames, int deaths);

#endif
