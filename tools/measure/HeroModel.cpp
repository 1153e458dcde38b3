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
constexpr int JumpSpeed = 11;
constexpr int KillSpeed = 18;   // landing this fast kills
constexpr int ThrowSpeed = 20;  // a whirlwind throws the hero up this fast

// Cracking ice: noticed when a foot point, FootDepth below the hero's top at his left or right
// edge, lies strictly inside it; it holds the hero for the frame it cracks in and seven more.
constexpr int CrackHoldFrames = 8;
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
    return bx + bw > x && by + bh > y && bx < x + 15 && by < y + 15;
}

// The hero overlapping a box shrunk by one pixel: the solids that push him.
bool pushedBy(int bx, int by, int bw, int bh, int x, int y) {
    return x + 16 > bx && y + 16 > by && x < bx + bw - 1 && y < by + bh - 1;
}

const std::vector<int> NoBoxes;

}  // namespace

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

HeroModel::HeroModel(std::vector<std::vector<int>> g) : grid(std::move(g)) {
    rows = static_cast<int>(grid.size());
    cols = rows ? static_cast<int>(grid[0].size()) : 0;
    height = Cell * rows;
    boxesByCell.assign(static_cast<std::size_t>(rows * cols), {});
    nearBy.assign(boxesByCell.size(), {});
    nearReady.assign(boxesByCell.size(), 0);
    crackIndex.assign(boxesByCell.size(), -1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int code = grid[r][c];
            if (code == Crack) {
                if (static_cast<int>(crackX.size()) == HeroState::MaxCracks)
                    throw std::runtime_error("more than " + std::to_string(HeroState::MaxCracks) +
                                             " cracking ice cells");
                crackIndex[r * cols + c] = static_cast<int>(crackX.size());
                crackX.push_back(Cell * c);
            }
            if (isSolid(code)) {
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
            while (bounded && freeAt(hi + 40, y + 16, whole))
                if (++hi > width) bounded = false;
            int lo = x0;
            while (bounded && freeAt(lo - 8, y + 16, whole))
                if (--lo < -32) bounded = false;
            if (bounded) whirls.push_back({lo, hi, y});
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
    if (ids.empty()) return true;
    const int crack = crackIndex[r * cols + c];
    return crack >= 0 && s.hasFallen(crack);
}

bool HeroModel::standingAt(int x, int y, const HeroState& s) const {
    return !freeAt(x, y + 16, s) || !freeAt(x + 15, y + 16, s);
}

bool HeroModel::standing(const HeroState& s) const { return standingAt(s.x, s.y, s); }

bool HeroModel::headroom(int x, int y, const HeroState& s) const {
    return (freeAt(x, y - 1, s) && freeAt(x + 15, y - 1, s)) ||
           (freeAt(x, y - 8, s) && freeAt(x + 15, y - 8, s));
}

const std::vector<int>& HeroModel::nearBoxes(int kc, int kr) const {
    static thread_local std::vector<int> outside;
    const bool inside = kc >= 0 && kr >= 0 && kc < cols && kr < rows;
    std::vector<int>& ids = inside ? nearBy[kr * cols + kc] : outside;
    if (inside && nearReady[kr * cols + kc]) return ids;
    ids.clear();
    for (int c = kc - 2; c < kc + 3; ++c)
        for (int r = kr - 3; r < kr + 3; ++r)
            for (int id : cellBoxes(c, r)) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (inside) nearReady[kr * cols + kc] = 1;
    return ids;
}

bool HeroModel::collide(int& x, int& y, int& vy, int prevY, int moving, const HeroState& s) const {
    const std::vector<int>& ids = nearBoxes(floorDiv(x, Cell), floorDiv(y, Cell));
    int touched[64];
    int count = 0;
    auto present = [&](const Box& b) { return b.crack < 0 || !s.hasFallen(b.crack); };
    // Kept as the game does it: once a solid pushes, the solids that pushed are looked at again
    // after each further solid of the neighbourhood.
    for (int id : ids) {
        const Box& box = boxes[id];
        if (!present(box)) continue;
        if (pushedBy(box.x, box.y, box.w, box.h, x, y) && count < 64) touched[count++] = id;
        if (count == 0) continue;
        for (int i = 0; i < count; ++i) {
            const Box& b = boxes[touched[i]];
            if (!pushedBy(b.x, b.y, b.w, b.h, x, y)) continue;
            const int a = b.x + b.w - x, bb = x + 16 - b.x;
            const int dx = bb < a ? -bb : a;
            const int e = b.y + b.h - y, f = y + 16 - b.y;
            const int dy = f < e ? -f : e;
            if (std::abs(dx) >= std::abs(dy)) {
                if (dy > 0 && moving > 0) return false;
                if (dy < 0 && moving < 0 && prevY >= b.y + b.h - 1) return false;
                if (dy) vy = 0;
                y += dy;
            } else {
                x += dx;
            }
        }
    }
    return true;
}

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
    if (floorMod(px, Cell) == 0 || floorMod(py, Cell) == 0) return -1;
    const int c = floorDiv(px, Cell), r = floorDiv(py, Cell);
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    return crackIndex[r * cols + c];
}

bool HeroModel::step(const HeroState& state, int direction, bool jump, HeroState& next) const {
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
            const int gap = std::max(cx - state.x - 16, state.x - cx - 16);
            if (age + 1 >= CrackHoldFrames || gap > Walk * (CrackHoldFrames - age) + ReachMargin)
                next.setFallen(crack);
            else
                add(crack, age + 1);
        }
        for (int px : {state.x, state.x + FootSpan}) {
            const int crack = crackUnder(px, state.y + FootDepth);
            if (crack < 0 || next.hasFallen(crack)) continue;
            bool already = false;
            for (int i = 0; i < next.breakingCount; ++i) already = already || next.breaking[i].first == crack;
            if (!already) add(crack, 0);
        }
        std::sort(next.breaking.begin(), next.breaking.begin() + next.breakingCount);
    }
    int x = state.x, y = state.y, vy = state.vy, gravity = state.gravity;
    if (jump && standingAt(x, y, next) && headroom(x, y, next)) vy = -JumpSpeed;
    vy += gravity;
    x += Walk * direction;
    y += vy;
    const int moving = vy;
    if (!freeAt(x, y + 16, next) && !freeAt(x + 15, y + 16, next)) {
        if (vy >= KillSpeed) return false;
        gravity = 0;
        vy = 0;
    } else {
        gravity = 1;
    }
    if (!collide(x, y, vy, state.y, moving, next)) return false;
    if (y > height + 16) return false;
    if (deadly(x, y)) return false;
    next.x = x;
    next.y = y;
    next.vy = vy;
    next.gravity = gravity;
    return true;
}

void HeroModel::throws(const HeroState& s, std::vector<HeroState>& out) const {
    for (const auto& [lo, hi, wy] : whirls) {
        if (!(wy + 32 > s.y && wy < s.y + 15)) continue;
        int first = std::max(lo, s.x - 31);
        first += floorMod(s.x - first, 4);
        for (int wx = first; wx <= std::min(hi, s.x + 14); wx += 4) {
            HeroState thrown = s;
            thrown.x = wx + 16;
            thrown.vy = -ThrowSpeed;
            out.push_back(std::move(thrown));
        }
    }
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
    return bossFound && s.x + 16 >= bossX && s.x < bossX && bossY <= s.y && s.y <= bossY + 48 &&
           s.gravity == 0;
}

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
