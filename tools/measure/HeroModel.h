#ifndef RONDIVALE_TOOLS_MEASURE_HEROMODEL_H
#define RONDIVALE_TOOLS_MEASURE_HEROMODEL_H

// The hero's frame-by-frame movement through a map's still terrain: each frame is the game's
// own step of the hero (motion::heroStep: walking, jumping, gravity, fatal landings and every
// push-out from the solids), over the map's solid cells, with the deadly obstacles, whirlwind
// throws and cracking ice that drops eight frames after the feet touch it. Moving enemies are
// left out. tools/make_maps.py and tools/can_finish.py measure maps with it.

#include "objects/Motion.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace measure {

// A hero's state between frames. `fallen` and `breaking` follow the cracking ice: the cracks
// that dropped away, and those breaking with the frames since they cracked (sorted by crack).
struct HeroState {
    static constexpr int MaxCracks = 256;
    static constexpr int MaxBreaking = 16;  // cracks breaking at once
    using Cracks = std::array<std::uint64_t, MaxCracks / 64>;
    int x = 0;
    int y = 0;
    int vy = 0;
    int gravity = 0;
    Cracks fallen{};
    int breakingCount = 0;
    std::array<std::pair<std::uint8_t, std::uint8_t>, MaxBreaking> breaking{};  // unused ones zero

    bool hasFallen(int crack) const { return fallen[crack / 64] >> (crack % 64) & 1u; }
    void setFallen(int crack) { fallen[crack / 64] |= std::uint64_t{1} << (crack % 64); }
    bool operator==(const HeroState& o) const {
        return x == o.x && y == o.y && vy == o.vy && gravity == o.gravity && fallen == o.fallen &&
               breakingCount == o.breakingCount && breaking == o.breaking;
    }
};

struct HeroStateHash {
    std::size_t operator()(const HeroState& s) const;
};

class HeroModel {
public:
    // `grid` holds the map's codes by row; throws std::runtime_error for a map the model cannot
    // follow (more cracks than HeroState holds).
    explicit HeroModel(std::vector<std::vector<int>> grid);
    // A weaker hero: jumps at 10 px a frame instead of 11 and dies landing at 17 instead of 18.
    void weaken();

    // One frame with the arrow `direction` (-1, 0, 1) and jump held; false when the hero dies.
    // `why`, when given, says how he died.
    enum class Death { None, Fall, Out, Hazard };
    bool step(const HeroState& state, int direction, bool jump, HeroState& next, Death* why = nullptr) const;
    // The states of a hero thrown up by a whirlwind he touches, one for every place of the
    // whirlwind's pocket that touches him (a whirlwind drifts at random).
    // With `places`, the whirlwind's top-left corner of each throw is added there too.
    void throws(const HeroState& state, std::vector<HeroState>& out,
                std::vector<std::array<int, 2>>* places = nullptr) const;
    bool standing(const HeroState& state) const;
    bool solidCell(int c, int r) const { return !cellBoxes(c, r).empty(); }
    int columns() const { return cols; }
    int rowCount() const { return rows; }
    // Whether a hero thrown by a whirlwind standing still with its top-left corner at (wx, wy),
    // from the height heroY, holding the arrow `direction`, comes down alive (thrown again while
    // he touches it).
    bool throwIsSafe(int wx, int wy, int heroY, int direction) const;

    HeroState start() const;  // at the hero's cell, at rest
    // The goal: touching an exit, or (`boss`) standing at the boss's left side.
    bool reachedExit(const HeroState& s) const;
    bool reachedBoss(const HeroState& s) const;
    bool hasBoss() const { return bossFound; }
    // The top-left corners of the goals (the exits, else the boss).
    std::vector<std::array<int, 2>> goalCorners() const;
    // The whirlwinds that drift between two walls: their pocket's lowest and highest x, their
    // y and column.
    const std::vector<std::array<int, 4>>& whirlwinds() const { return whirls; }

private:
    struct Box {
        int x, y, w, h;
        int crack;  // index of its crack, or -1
    };

    bool freeAt(int px, int py, const HeroState& s) const;
    bool standingAt(int x, int y, const HeroState& s) const;
    bool headroom(int x, int y, const HeroState& s) const;
    bool deadly(int x, int y) const;
    struct Terrain;
    int crackUnder(int px, int py) const;
    const std::vector<int>& cellBoxes(int c, int r) const;

    std::vector<std::vector<int>> grid;
    int rows = 0;
    int cols = 0;
    int height = 0;
    std::vector<Box> boxes;
    std::vector<std::vector<int>> boxesByCell;     // r * cols + c -> box ids
    std::vector<std::array<int, 4>> whirls;  // pocket lo, hi, y, column
    std::vector<std::array<int, 4>> exits;
    std::vector<int> crackIndex;             // r * cols + c -> crack or -1
    std::vector<int> crackX;
    std::array<int, 2> heroCell{0, 0};
    motion::HeroPowers powers;
    bool bossFound = false;
    int bossX = 0;
    int bossY = 0;
};

// Reads a map file (two-digit codes, one row a line); throws std::runtime_error naming the
// file and the reason.
std::vector<std::vector<int>> readMapFile(const std::string& path);

}  // namespace measure

#endif
