#include "tools/measure/Crossing.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

Timing personTiming(const HeroModel& model, const std::function<bool(const HeroState&)>& goal, int period,
                    int maxLateness, long long limit) {
    constexpr int Choices = static_cast<int>(sizeof(Inputs) / sizeof(Inputs[0]));
    constexpr int NoKeys = 1;  // Inputs[1]: no key held
    Timing result;
    // Hero states are numbered once; a decision is a hero state and the keys held, numbered
    // state * Choices + keys.
    std::unordered_map<HeroState, int, HeroStateHash> stateIds;
    std::vector<HeroState> heroStates;
    std::vector<int> nodeIds;   // state * Choices + keys -> node, or -1
    std::vector<int> nodes;     // node -> state * Choices + keys
    // A group is one choice at one decision under one lateness: it is won as soon as one of its
    // branches reaches the goal or a won decision. Under a lateness J, a choice is won when its
    // groups of lateness 0 to J are (keeping the keys held has the one group of lateness 0).
    // The game is explored once, for the largest lateness, and solved for each J on the groups
    // of lateness up to J.
    // A decision's groups are numbered in a row: choice by choice, lateness by lateness.
    const int perNode = 1 + (Choices - 1) * (maxLateness + 1);
    auto groupOf = [&](int node, int held, int choice, int d) {
        int offset = d;
        for (int c = 0; c < choice; ++c) offset += c == held ? 1 : maxLateness + 1;
        return node * perNode + offset;
    };
    std::vector<std::pair<int, int>> into;  // (successor node, group)
    std::vector<int> wonAtOnce;             // groups that reach the goal on the way
    // The choice made on time does not depend on the keys held before: its outcome is followed
    // once per hero state (the states it ends in, or -1 for the goal).
    std::vector<int> onTimeStart;  // state * Choices + choice -> first entry in onTime, or -1
    std::vector<int> onTimeCount;
    std::vector<int> onTime;

    auto stateOf = [&](const HeroState& s) {
        const auto [it, fresh] = stateIds.emplace(s, static_cast<int>(heroStates.size()));
        if (fresh) {
            heroStates.push_back(s);
            nodeIds.resize(nodeIds.size() + Choices, -1);
            onTimeStart.resize(onTimeStart.size() + Choices, -1);
            onTimeCount.resize(onTimeCount.size() + Choices, 0);
        }
        return it->second;
    };
    auto nodeOf = [&](int state, int keys) {
        int& id = nodeIds[static_cast<std::size_t>(state) * Choices + keys];
        if (id < 0) {
            id = static_cast<int>(nodes.size());
            nodes.push_back(state * Choices + keys);
        }
        return id;
    };
    nodeOf(stateOf(model.start()), NoKeys);

    std::vector<HeroState> after, thrown;
    HeroState next;
    // Follows `from` for `frames` frames under the keys `input`; true when a branch reaches the
    // goal.
    auto follow = [&](std::vector<HeroState>& from, const Input& input, int frames) {
        for (int f = 0; f < frames && !from.empty(); ++f) {
            after.clear();
            for (const HeroState& s : from) {
                if (!model.step(s, input.direction, input.jump, next)) continue;
                thrown.assign(1, next);
                model.throws(next, thrown);
                for (HeroState& t : thrown) {
                    if (goal(t)) return true;
                    bool known = false;
                    for (const HeroState& a : after) known = known || a == t;
                    if (!known) after.push_back(std::move(t));
                }
            }
            std::swap(from, after);
        }
        return false;
    };

    std::vector<std::vector<HeroState>> late(maxLateness + 1);  // the old keys held d frames
    std::vector<char> lateWins(maxLateness + 1);
    std::vector<HeroState> states;
    std::vector<int> ends;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (static_cast<long long>(nodes.size()) > limit) {
            result.tooLarge = true;
            result.states = static_cast<long long>(nodes.size());
            return result;
        }
        const int stateId = nodes[n] / Choices;
        const int held = nodes[n] % Choices;
        const HeroState state = heroStates[stateId];
        late[0].assign(1, state);
        lateWins[0] = false;
        for (int d = 1; d <= maxLateness; ++d) {
            late[d] = late[d - 1];
            lateWins[d] = lateWins[d - 1] || follow(late[d], Inputs[held], 1);
        }
        for (int c = 0; c < Choices; ++c) {
            const int last = c == held ? 0 : maxLateness;  // keeping the keys is never late
            for (int d = 0; d <= last; ++d) {
                const int group = groupOf(static_cast<int>(n), held, c, d);
                ++result.branches;
                if (d == 0) {
                    const std::size_t slot = static_cast<std::size_t>(stateId) * Choices + c;
                    if (onTimeStart[slot] < 0) {
                        states = late[0];
                        ends.clear();
                        if (follow(states, Inputs[c], period)) ends.push_back(-1);
                        else
                            for (const HeroState& s : states) ends.push_back(stateOf(s));
                        onTimeStart[slot] = static_cast<int>(onTime.size());
                        onTimeCount[slot] = static_cast<int>(ends.size());
                        onTime.insert(onTime.end(), ends.begin(), ends.end());
                    }
                    const int first = onTimeStart[slot], count = onTimeCount[slot];
                    if (count == 1 && onTime[first] < 0) {
                        wonAtOnce.push_back(group);
                        continue;
                    }
                    for (int k = first; k < first + count; ++k) into.push_back({nodeOf(onTime[k], c), group});
                    continue;
                }
                states = late[d];
                if (lateWins[d] || follow(states, Inputs[c], period - d)) {
                    wonAtOnce.push_back(group);
                    continue;
                }
                for (const HeroState& s : states) into.push_back({nodeOf(stateOf(s), c), group});
            }
        }
    }
    result.states = static_cast<long long>(nodes.size());
    stateIds.clear();

    // Backwards from the goal, for each lateness: a decision is won once one of its choices has
    // all its groups won.
    std::sort(into.begin(), into.end());
    const std::size_t choices = nodes.size() * Choices;
    std::vector<int> remaining(choices);
    std::vector<char> groupWon(nodes.size() * perNode), nodeWon(nodes.size());
    std::vector<int> queue;
    for (int j = 0; j <= maxLateness; ++j) {
        for (std::size_t choice = 0; choice < choices; ++choice)
            remaining[choice] = static_cast<int>(choice % Choices) == nodes[choice / Choices] % Choices ? 1 : j + 1;
        std::fill(groupWon.begin(), groupWon.end(), 0);
        std::fill(nodeWon.begin(), nodeWon.end(), 0);
        queue.clear();
        auto winGroup = [&](int group) {
            if (groupWon[group]) return;
            const int node = group / perNode;
            const int held = nodes[node] % Choices;
            int offset = group % perNode, c = 0;
            for (;; ++c) {
                const int size = c == held ? 1 : maxLateness + 1;
                if (offset < size) break;
                offset -= size;
            }
            if (offset > j) return;  // a lateness beyond this J
            groupWon[group] = 1;
            if (--remaining[static_cast<std::size_t>(node) * Choices + c] == 0 && !nodeWon[node]) {
                nodeWon[node] = 1;
                queue.push_back(node);
            }
        };
        for (int g : wonAtOnce) winGroup(g);
        while (!queue.empty() && !nodeWon[0]) {
            const int node = queue.back();
            queue.pop_back();
            auto it = std::lower_bound(into.begin(), into.end(), std::pair<int, int>{node, -1});
            for (; it != into.end() && it->first == node; ++it) winGroup(it->second);
        }
        result.crosses.push_back(nodeWon[0] != 0);
    }
    return result;
}

std::vector<RouteFrame> fastestRoute(const HeroModel& model, const std::function<bool(const HeroState&)>& goal,
                                     const HeroState& from, long long limit, std::vector<HeroState>* met) {
    struct Node {
        RouteFrame frame;
        int parent;
    };
    std::vector<Node> nodes{{RouteFrame{0, false, false, 0, 0, from}, -1}};
    std::unordered_map<HeroState, int, HeroStateHash> index{{from, 0}};
    std::vector<HeroState> thrown;
    std::vector<std::array<int, 2>> places;
    HeroState next;
    int reached = goal(from) ? 0 : -1;
    for (std::size_t n = 0; n < nodes.size() && reached < 0; ++n) {
        const HeroState state = nodes[n].frame.after;
        const bool standing = state.gravity == 0 || model.standing(state);
        for (const Input& input : Inputs) {
            if (input.jump && !standing) continue;
            if (!model.step(state, input.direction, input.jump, next)) continue;
            thrown.assign(1, next);
            places.assign(1, {0, 0});
            model.throws(next, thrown, &places);
            for (std::size_t k = 0; k < thrown.size() && reached < 0; ++k) {
                if (index.count(thrown[k])) continue;
                index.emplace(thrown[k], static_cast<int>(nodes.size()));
                nodes.push_back({RouteFrame{input.direction, input.jump, k > 0, places[k][0], places[k][1],
                                            thrown[k]},
                                 static_cast<int>(n)});
                if (goal(thrown[k])) reached = static_cast<int>(nodes.size()) - 1;
            }
            if (reached >= 0) break;
        }
        if (static_cast<long long>(nodes.size()) > limit) return {};
    }
    if (met)
        for (const Node& node : nodes) met->push_back(node.frame.after);
    std::vector<RouteFrame> route;
    for (int n = reached; n > 0; n = nodes[n].parent) route.push_back(nodes[n].frame);
    return {route.rbegin(), route.rend()};
}

}  // namespace measure
