/*
 * Turns a count of 33 ms frames into the line shown for a run.
 */
#include "world/RunTime.h"

#include <cstdio>

namespace {
constexpr long FrameMs = 33;  // one frame of play
}

std::string describeRun(long frames, int deaths) {
    // For example, 80 frames give 2640 ms: 0 minutes, 2 seconds and 64 hundredths, shown as
    // "0:02.64".
    const long ms = frames * FrameMs;
    const long minutes = ms / 60000;
    const long seconds = ms / 1000 % 60;
    const long hundredths = ms % 1000 / 10;
    char text[96];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld (%ld frame%s), %d death%s", minutes, seconds,
                  hundredths, frames, frames == 1 ? "" : "s", deaths, deaths == 1 ? "" : "s");
    return text;
}
