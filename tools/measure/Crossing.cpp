#include "tools/measure/Crossing.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace measure {

namespace {

struct Input {
    int direction;
    bool jump;
};
// The order the generator tries them in.
constexpr Input Inputs[] = {{1, false}, {0, false}, {-1, false}, {1, true}, {0, true}, {-1, true}};

}  // namespace

Crossing crossing(const HeroModel& model, const std::function<bool(const HeroState&)>& goal, int hold,
                  long long limit) {
    Crossing result;
    std::unordered_set<HeroState, HeroStateHash> seen;
    std::vector<HeroState> level{model.start()};
    seen.insert(level[0]);
    std::vector<HeroState> states, after, thrown;
    HeroState next;
    int frames = 0;
    while (!level.empty()) {
        std::vector<HeroState> following;
        int best = 0;
        for (const HeroState& state : level) {
            const bool standing = state.gravity == 0 || model.standing(state);
            for (const Input& input : Inputs) {
                if (input.jump && hold == 1 && !standing) continue;
                states.assign(1, state);
                for (int frame = 1; frame <= hold && !states.empty(); ++frame) {
                    after.clear();
                    for (const HeroState& s : states) {
                        if (!model.step(s, input.direction, input.jump, next)) continue;
                        thrown.assign(1, next);
                        model.throws(next, thrown);
                        for (HeroState& follow : thrown) {
                            if (goal(follow)) {
                                if (best == 0 || frame < best) best = frame;
                                continue;
                            }
                            bool known = false;
                            for (const HeroState& a : after) known = known || a == follow;
                            if (!known) after.push_back(std::move(follow));
                        }
                    }
                    // A branch that reached the goal in this frame ends there; so the states
                    // kept are those that have not reached it yet.
                    std::swap(states, after);
                }
                for (HeroState& s : states)
                    if (seen.insert(s).second) following.push_back(std::move(s));
            }
        }
        result.states = static_cast<long long>(seen.size());
        if (best) {
            result.outcome = Crossing::Outcome::Crosses;
            result.frames = frames + best;
            return result;
        }
        if (result.states > limit) {
            result.outcome = Crossing::Outcome::TooLarge;
            return result;
        }
        level = std::move(following);
        frames += hold;
    }
    result.outcome = Crossing::Outcome::Fails;
    return result;
}

}  // namespace measure
