#ifndef RONDIVALE_TOOLS_MEASURE_CROSSING_H
#define RONDIVALE_TOOLS_MEASURE_CROSSING_H

#include "tools/measure/HeroModel.h"

#include <functional>
#include <vector>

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

// Whether a person's timing crosses the map: a player who decides a new key combination every
// `period` frames (and may keep the old one), and whose every change of keys takes effect up to
// J frames late, the frames in between still under the old keys. The lateness is the worst
// each time: the map counts as crossed only if some choice at each decision reaches the goal
// however late each change lands (an exact reachability game, solved over every decision the
// player can meet). A whirlwind's place is the player's luck, as in crossing(). Answered for
// every J from 0 to `maxLateness` (J = 0 is crossing() at hold `period`).
struct Timing {
    std::vector<bool> crosses;  // by lateness J; empty when the search was too large
    bool tooLarge = false;
    long long states = 0;       // decisions met (hero state and keys held)
    long long branches = 0;     // choice and lateness pairs followed
};
Timing personTiming(const HeroModel& model, const std::function<bool(const HeroState&)>& goal, int period,
                    int maxLateness, long long limit);

// One frame of a route: the keys held, and where the whirlwind stood that threw the hero at
// the end of the frame (thrown false: none did), and the state after it.
struct RouteFrame {
    int direction = 0;
    bool jump = false;
    bool thrown = false;
    int whirlX = 0;
    int whirlY = 0;
    HeroState after;
};

// A fastest route from `from` to the goal, frame by frame; empty when there is none or the
// search meets more than `limit` states.
// With `met`, every state the search met is added there (all it can reach when there is no
// route).
std::vector<RouteFrame> fastestRoute(const HeroModel& model, const std::function<bool(const HeroState&)>& goal,
                                     const HeroState& from, long long limit,
                                     std::vector<HeroState>* met = nullptr);

}  // namespace measure

#endif
