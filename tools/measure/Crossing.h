#ifndef RONDIVALE_TOOLS_MEASURE_CROSSING_H
#define RONDIVALE_TOOLS_MEASURE_CROSSING_H

#include "tools/measure/HeroModel.h"

#include <functional>

namespace measure {

// What a crossing search found.
struct Crossing {
    enum class Outcome { Crosses, Fails, TooLarge };
    Outcome outcome = Outcome::Fails;
    int frames = 0;        // when it crosses: the frames to the goal
    long long states = 0;  // states met at a choice
};

// The frames a player takes to reach the goal choosing keys only every `hold` frames (arrow and
// jump held in between; a held jump jumps again at every landing). Breadth first over the
// choices, the states met at a choice counted once; the first round of choices that reaches
// the goal gives the earliest frame any of its branches reaches it, so with hold 1 this is the
// fastest route. A search that meets more than `limit` states is too large.
Crossing crossing(const HeroModel& model, const std::function<bool(const HeroState&)>& goal, int hold,
                  long long limit);

}  // namespace measure

#endif
