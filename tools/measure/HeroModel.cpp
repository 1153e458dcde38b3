/*
 * Builds the still terrain of a map from its grid of codes and moves the hero over it one frame at
 * a time. The constructor turns every solid cell into a box listed under each cell it covers,
 * numbers the cracking-ice cells, and records the exits, the hero's and boss's cells and the
 * walled pockets whirlwinds drift in. step first carries the cracking ice from one HeroState to
 * the next, then runs motion::heroStep through the Terrain adapter, which reads the fallen cracks
 * of the new state. throws and throwIsSafe build on step, and readMapFile makes the grid the
 * constructor takes.
 */
#include "tools/measure/HeroModel.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace measure {

namespace {

// The hero, in pixels and pixels a frame.
constexpr int Cell = 16;
constexpr int Walk = 4;
constexpr int ThrowSpeed = 20;  // a whirlwind throws the hero up this fast

// Cracking ice: noticed when a foot point, FootDepth below the hero's top at his left or right
// edge, lies strictly inside it; it holds the hero for the frame it cracks in and seven more.
constexpr int CrackHoldFrames = 8;
// 17 is one pixel below the bottom of the 16 px hero, and x + 15 is his rightmost column, so the
// two foot points lie in the row under his feet.
constexpr int FootDepth = 17;
constexpr int FootSpan = 15;
// px: a whirlwind throws the hero up to 30 px sideways in each of the few frames it holds him,
// so a crack farther than a walk plus this before it falls can no longer be reached.
constexpr int ReachMargin = 128;

// Map codes.
constexpr int Hero = 1;
constexpr int Boss = 44;
constexpr int Crack = 39;
constexpr int Whirlwind = 36;

// Codes that block the hero; the crack and boss codes are among them, so a crack blocks until it
// has fallen.
bool isSolid(int code) {
    switch (code) {
    case 2: case 5: case 6: case 7: case 12: case 26: case 27: case 32: case 33: case 35:
    case 39: case 44: case 45:
        return true;
    default:
        return false;
    }
}

bool isObstacle(int code) { return code == 23 || code == 24 || code == 28 || code == 29; }

// The size of an exit of this code, or 0 for other codes.
int exitSize(int code) {
    if (code == 10 || code == 25) return 32;
    return code == 19 ? 16 : 0;
}

// Floor division and remainder, as the generator's arithmetic does them on negative numbers.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int floorMod(int a, int b) { return a - b * floorDiv(a, b); }

// The argument of the overlap test shrunk by one pixel: a box touched by the hero's 16x16.
bool hits(int bx, int by, int bw, int bh, int x, int y) {
    // The hero covers x..x+14 here, so a box starting at x + 15 or ending at x misses.
    return bx + bw > x && by + bh > y && bx < x + 15 && by < y + 15;
}

const std::vector<int> NoBoxes;

constexpr float WeakJumpSpeed = 10.0f;   // px/frame
constexpr float WeakFatalSpeed = 17.0f;  // px/frame
constexpr int HeroSize = 16;      // px, his picture
constexpr int FallStop = 16384;   // px under the map where a fall stops (never reached alive)
constexpr int Gone = -(1 << 29);  // where a crack that fell away is put: it overlaps nothing

}  // namespace

// Mixes the fields operator== compares; only the first breakingCount breaking entries go in, as
// step zeroes the rest.
std::size_t HeroStateHash::operator()(const HeroState& s) const {
    std::uint64_t h = static_cast<std::uint32_t>(s.x) * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    };
    mix(static_cast<std::uint32_t>(s.y));
    mix(static_cast<std::uint32_t>(s.vy) << 8 | static_cast<std::uint32_t>(s.gravity));
    for (std::uint64_t word : s.fallen) mix(word);
    for (int i = 0; i < s.breakingCount; ++i)
        mix(static_cast<std::uint64_t>(s.breaking[i].first) << 8 | s.breaking[i].second);
    return static_cast<std::size_t>(h);
}

// cols is taken from the first row, so every row is expected to be as long as it; readMapFile
// refuses maps whose rows differ.
HeroModel::HeroModel(std::vector<std::vector<int>> g) : grid(std::move(g)) {
    rows = static_cast<int>(grid.size());
    cols = rows ? static_cast<int>(grid[0].size()) : 0;
    height = Cell * rows;
    boxesByCell.assign(static_cast<std::size_t>(rows * cols), {});
    crackIndex.assign(boxesByCell.size(), -1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int code = grid[r][c];
            if (code == Crack) {
                // Caps crack ids at 0..255, which fits the uint8_t ids in breaking and the 256
                // bits of fallen.
                if (static_cast<int>(crackX.size()) == HeroState::MaxCracks)
                    throw std::runtime_error("more than " + std::to_string(HeroState::MaxCracks) +
                                             " cracking ice cells");
                crackIndex[r * cols + c] = static_cast<int>(crackX.size());
                crackX.push_back(Cell * c);
            }
            if (isSolid(code)) {
                // Codes 44 and 45 make one 32x48 box anchored at their cell, listed under the 2x3
                // cells it covers and clipped at the map's edge.
                const bool big = code == 44 || code == 45;
                const Box box{Cell * c, Cell * r, big ? 32 : Cell, big ? 48 : Cell,
                              code == Crack ? crackIndex[r * cols + c] : -1};
                const int id = static_cast<int>(boxes.size());
                boxes.push_back(box);
                for (int cc = c; cc < c + box.w / Cell; ++cc)
                    for (int rr = r; rr < r + box.h / Cell; ++rr)
                        if (cc < cols && rr < rows) boxesByCell[rr * cols + cc].push_back(id);
            }
            if (const int size = exitSize(code)) exits.push_back({Cell * c, Cell * r, size, size});
            if (code == Hero) heroCell = {c, r};
            if (code == Boss) {
                bossFound = true;
                bossX = Cell * c;
                bossY = Cell * r;
            }
        }
    }
    // A whirlwind drifts between the walls of its pocket; one without walls is left out.
    const HeroState whole;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (grid[r][c] != Whirlwind) continue;
            const int x0 = Cell * c, y = Cell * r;
            const int width = Cell * cols;
            int hi = x0;
            bool bounded = true;
            // hi + 40 is 8 px past the right edge of a 32 px box at hi, and y + 16 is the row
            // below its top. Example: x0 = 80 and a wall cell at x 160: hi climbs while hi + 40 is
            // free and stops at 120. Off-map points are free, so with no wall the scan passes the
            // map's width (or -32 on the left) and the whirlwind is dropped.
            while (bounded && freeAt(hi + 40, y + 16, whole))
                if (++hi > width) bounded = false;
            int lo = x0;
            while (bounded && freeAt(lo - 8, y + 16, whole))
                if (--lo < -32) bounded = false;
            if (bounded) whirls.push_back({lo, hi, y, c});
        }
    }
}

const std::vector<int>& HeroModel::cellBoxes(int c, int r) const {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return NoBoxes;
    return boxesByCell[r * cols + c];
}

bool HeroModel::freeAt(int px, int py, const HeroState& s) const {
    const int c = floorDiv(px, Cell), r = floorDiv(py, Cell);
    const std::vector<int>& ids = cellBoxes(c, r);
    // A cell with no box is free; a cell with boxes is free only if it is a crack that fell.
    // crackIndex is read only after a non-empty list has shown the cell is on the map.
    if (ids.empty()) return true;
    const int crack = crackIndex[r * cols + c];
    return crack >= 0 && s.hasFallen(crack);
}

// Tests the points just under his left and right pixel columns; either one blocked holds him up.
bool HeroModel::standingAt(int x, int y, const HeroState& s) const {
    return !freeAt(x, y + 16, s) || !freeAt(x + 15, y + 16, s);
}

bool HeroModel::standing(const HeroState& s) const { return standingAt(s.x, s.y, s); }

bool HeroModel::headroom(int x, int y, const HeroState& s) const {
    return (freeAt(x, y - 1, s) && freeAt(x + 15, y - 1, s)) ||
           (freeAt(x, y - 8, s) && freeAt(x + 15, y - 8, s));
}

// The map's solids, as motion::collide and the hero's step see them: every solid cell in the
// order the level lists them (row by row), a crack that fell away moved out of reach.
struct HeroModel::Terrain {
    // References: a Terrain is built for one heroStep call and reads the fallen cracks of the
    // state step is building.
    const HeroModel& m;
    const HeroState& s;

    bool free(int px, int py) const { return m.freeAt(px, py, s); }
    std::size_t count() const { return m.boxes.size(); }
    bool present(const Box& b) const { return b.crack < 0 || !s.hasFallen(b.crack); }
    motion::Box box(std::size_t i) const {
        const Box& b = m.boxes[i];
        if (!present(b)) return {Gone, Gone, Gone, Gone};
        return {b.x, b.y, b.x + b.w, b.y + b.h};
    }
    void pushedOut(const motion::Body&, const motion::Body&) const {}  // nobody watches here
    // Returns the lowest box index at or after `from` that the body overlaps, or count() when
    // there is none. It looks only at the boxes listed in the cells the body covers, and the i >=
    // first test keeps the lowest index found.
    std::size_t firstOverlapped(const motion::Body& body, std::size_t from) const {
        std::size_t first = m.boxes.size();
        const int c0 = floorDiv(body.x, Cell), c1 = floorDiv(body.right() - 1, Cell);
        const int r0 = floorDiv(body.y, Cell), r1 = floorDiv(body.bottom() - 1, Cell);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (int id : m.cellBoxes(c, r)) {
                    const std::size_t i = static_cast<std::size_t>(id);
                    if (i < from || i >= first) continue;
                    if (body.overlaps(box(i))) first = i;
                }
            }
        }
        return first;
    }
};

// Only the 3x3 cells around the cell of (x, y) can hold a 16 px obstacle touching the hero's box,
// so only those are tested.
bool HeroModel::deadly(int x, int y) const {
    const int kc = floorDiv(x, Cell), kr = floorDiv(y, Cell);
    for (int c = kc - 1; c <= kc + 1; ++c) {
        for (int r = kr - 1; r <= kr + 1; ++r) {
            if (c < 0 || r < 0 || c >= cols || r >= rows || !isObstacle(grid[r][c])) continue;
            if (hits(Cell * c, Cell * r, Cell, Cell, x, y)) return true;
        }
    }
    return false;
}

int HeroModel::crackUnder(int px, int py) const {
    // A point on a cell's left or top edge counts as outside: px = 32 gives -1, while px = 33
    // gives column 2.
    if (floorMod(px, Cell) == 0 || floorMod(py, Cell) == 0) return -1;
    const int c = floorDiv(px, Cell), r = floorDiv(py, Cell);
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    return crackIndex[r * cols + c];
}

bool HeroModel::step(const HeroState& state, int direction, bool jump, HeroState& next, Death* why) const {
    if (why) *why = Death::None;
    // fallen carries over, while breaking is rebuilt from scratch, so unused entries stay zero for
    // operator== and the hash.
    next.fallen = state.fallen;
    next.breakingCount = 0;
    next.breaking = {};
    if (!crackX.empty()) {
        auto add = [&next](int crack, int age) {
            if (next.breakingCount == HeroState::MaxBreaking)
                throw std::runtime_error("more than " + std::to_string(HeroState::MaxBreaking) +
                                         " cracks breaking at once");
            next.breaking[next.breakingCount++] = {static_cast<std::uint8_t>(crack),
                                                   static_cast<std::uint8_t>(age)};
        };
        for (int i = 0; i < state.breakingCount; ++i) {
            const int crack = state.breaking[i].first, age = state.breaking[i].second;
            // A crack the hero can no longer reach before it falls is as good as fallen, so
            // states are not told apart by its age.
            const int cx = crackX[crack];
            // Space between the hero's and the crack's 16 px spans: cx = 200 and x = 100 give
            // max(84, -116) = 84.
            const int gap = std::max(cx - state.x - 16, state.x - cx - 16);
            // A crack falls on the frame its age would reach 8, or earlier once it is out of
            // reach. At age 3 there are 5 frames left, so the limit is 4 * 5 + 128 = 148, and a
            // gap of 84 keeps it breaking.
            if (age + 1 >= CrackHoldFrames || gap > Walk * (CrackHoldFrames - age) + ReachMargin)
                next.setFallen(crack);
            else
                add(crack, age + 1);
        }
        // A crack already breaking keeps its age, and one under both feet is added once.
        for (int px : {state.x, state.x + FootSpan}) {
            const int crack = crackUnder(px, state.y + FootDepth);
            if (crack < 0 || next.hasFallen(crack)) continue;
            bool already = false;
            for (int i = 0; i < next.breakingCount; ++i) already = already || next.breaking[i].first == crack;
            if (!already) add(crack, 0);
        }
        // Sorted by crack so the same set of breaking cracks always forms the same array, for
        // operator== and the hash.
        std::sort(next.breaking.begin(), next.breaking.begin() + next.breakingCount);
    }
    motion::Body b;
    b.x = state.x;
    b.y = state.y;
    b.w = HeroSize;
    b.h = HeroSize;
    b.vy = static_cast<float>(state.vy);
    b.gravity = static_cast<float>(state.gravity);
    motion::Keys keys;
    keys.left = direction < 0;
    keys.right = direction > 0;
    keys.jump = jump;
    // Terrain reads `next`, so cracks that fell this frame are already gone for the move.
    const motion::HeroFrame done =
        motion::heroStep(b, keys, Terrain{*this, next}, height, height + FallStop, [](motion::Body&) {}, powers);
    // The hazard test uses the position after the move; a fatal landing is reported ahead of
    // leaving the map.
    if (done.fatal || done.belowMap || deadly(b.x, b.y)) {
        if (why) *why = done.fatal ? Death::Fall : done.belowMap ? Death::Out : Death::Hazard;
        return false;
    }
    next.x = b.x;
    next.y = b.y;
    next.vy = static_cast<int>(b.vy);
    next.gravity = static_cast<int>(b.gravity);
    return true;
}

void HeroModel::throws(const HeroState& s, std::vector<HeroState>& out,
                       std::vector<std::array<int, 2>>* places) const {
    for (const auto& [lo, hi, wy, column] : whirls) {
        if (!(wy + 32 > s.y && wy < s.y + 15)) continue;
        // The leftmost place touching the hero is s.x - 31, moved right onto s.x's 4 px grid. With
        // s.x = 100 and lo = 50 that gives 69 + floorMod(31, 4) = 72, then 76, and so on up to
        // min(hi, 114).
        int first = std::max(lo, s.x - 31);
        first += floorMod(s.x - first, 4);
        for (int wx = first; wx <= std::min(hi, s.x + 14); wx += 4) {
            HeroState thrown = s;
            thrown.x = wx + 16;
            thrown.vy = -ThrowSpeed;
            out.push_back(std::move(thrown));
            if (places) places->push_back({wx, wy});
        }
    }
}

// Steps up to 150 frames, throwing the hero again whenever he touches the whirlwind's 32x32 box.
// Dying returns false and coming to rest returns true, as does running out of frames.
bool HeroModel::throwIsSafe(int wx, int wy, int heroY, int direction) const {
    constexpr int Frames = 150;  // far longer than a throw lasts
    HeroState s;
    s.x = wx + 16;
    s.y = heroY;
    s.vy = -ThrowSpeed;
    s.gravity = 1;
    HeroState next;
    for (int f = 0; f < Frames; ++f) {
        if (!step(s, direction, false, next)) return false;
        s = next;
        if (hits(wx, wy, 32, 32, s.x, s.y)) {
            s.x = wx + 16;
            s.vy = -ThrowSpeed;
        } else if (s.vy == 0 && standing(s)) {
            return true;
        }
    }
    return true;
}

std::vector<std::array<int, 2>> HeroModel::goalCorners() const {
    std::vector<std::array<int, 2>> out;
    for (const auto& e : exits) out.push_back({e[0], e[1]});
    if (out.empty() && bossFound) out.push_back({bossX, bossY});
    return out;
}

void HeroModel::weaken() {
    powers.jumpSpeed = WeakJumpSpeed;
    powers.fatalLandingSpeed = WeakFatalSpeed;
}

HeroState HeroModel::start() const {
    HeroState s;
    s.x = Cell * heroCell[0];
    s.y = Cell * heroCell[1];
    return s;
}

bool HeroModel::reachedExit(const HeroState& s) const {
    for (const auto& [bx, by, bw, bh] : exits)
        if (hits(bx, by, bw, bh, s.x, s.y)) return true;
    return false;
}

bool HeroModel::reachedBoss(const HeroState& s) const {
    // His right edge is at or past the boss's left edge while his left edge is still left of it:
    // with bossX = 320, that is x from 304 to 319.
    return bossFound && s.x + 16 >= bossX && s.x < bossX && bossY <= s.y && s.y <= bossY + 48 &&
           s.gravity == 0;
}

// Blank lines are skipped but still counted in the line numbers of messages; the first non-blank
// row sets the width that every later row must have.
std::vector<std::vector<int>> readMapFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    std::vector<std::vector<int>> grid;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::vector<int> row;
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            const long code = std::strtol(word.c_str(), &end, 10);
            // Rejects trailing characters, such as 12a, and codes outside 0..99.
            if (*end != '\0' || code < 0 || code > 99)
                throw std::runtime_error(path + ":" + std::to_string(number) + ": '" + word +
                                         "' is not a map code");
            row.push_back(static_cast<int>(code));
        }
        if (row.empty()) continue;
        if (!grid.empty() && row.size() != grid[0].size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": this row has " +
                                     std::to_string(row.size()) + " cells, the first row " +
                                     std::to_string(grid[0].size()));
        grid.push_back(std::move(row));
    }
    if (grid.empty()) throw std::runtime_error(path + ": no cells");
    return grid;
}

}  // namespace measure
