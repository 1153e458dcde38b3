/*
 * Finds a key route by beam search, played by the real game through Session snapshots.
 * DistanceField::build runs Dijkstra outward from the exit cells (or the boss) over the free
 * cells, and each branch is scored by minus the distance at the hero's centre, plus a bonus for
 * pushing the boss. Each round restores every kept branch, plays each allowed chunk of keys, and
 * drops deaths, non-Play screens and repeated states. The best children are kept, capped per cell.
 * Steps form a parent-linked tree in `history`, from which routeTo rebuilds the frame-by-frame
 * keys.
 */
#include "tools/replay/RouteSearch.h"

#include "objects/Block.h"
#include "objects/Boss.h"
#include "objects/Entrance.h"
#include "objects/Obstacle.h"
#include "objects/Orbo.h"
#include "core/KeyScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace replay {

namespace {
// The grid of the distance field and the per-cell cap both use this cell: a hero at x 40 is in
// column 2.
constexpr int Cell = 16;              // px
constexpr double WalkCost = 16.0;     // per cell sideways or down
// With these costs, rising two cells (48) weighs the same as walking three cells sideways.
constexpr double ClimbCost = 24.0;    // per cell up: jumps are scarcer than steps
constexpr double WallMargin = 16.0;   // added per cell of wall between a free cell and the hero
// A boss pushed 10 px right that has fallen 5 px adds 4 × 15 = 60, nearly four cells of walking.
constexpr double BossPushWeight = 4.0;  // score per pixel the boss has been pushed or has fallen
constexpr int DialogueHold = 8;       // frames Space is held on each line of a scene
constexpr int ProgressEvery = 25;     // chunks between progress lines

// A branch: where its keys came from and the play state after them.
struct Branch {
    // The index in the search's step list of this branch's last step; -1 for the root, which has
    // taken none.
    int history = -1;
    std::shared_ptr<const Session::Snapshot> state;
    double score = 0.0;
    // The hero's cell after the chunk, used only to cap how many kept branches share a cell.
    int cellX = 0;
    int cellY = 0;
};

// One node of the tree of chunks: `parent` is the step before it (-1 at the root), `action`
// indexes the list of actions.
struct Step {
    int parent;
    int action;
    int line;  // the dialogue line read by this step, or -1
};

// The hero has to read a line: it stands frozen until Space lets the line go.
bool heroFrozen() {
    const Orbo* hero = level.getPlayer();
    return hero && !hero->controllable && dialogBox.isVisible() && dialogBox.getCurrent() >= 3;
}

// Folds one value into a running 64-bit hash; the shifts of h make the order of the values matter.
// Used only to notice branches that reach the same state.
std::uint64_t mix(std::uint64_t h, std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

// Cells are whole 16 px squares, so a level 100 px wide gives 6 columns and its last 4 px lie
// outside the grid. Obstacles and solids block their cells; entrances, or the boss when there is
// none, become the targets.
void DistanceField::build() {
    cols = std::max(0, level.getWidth() / Cell);
    rows = std::max(0, level.getHeight() / Cell);
    const int n = cols * rows;
    std::vector<char> blocked(n, 0);
    std::vector<int> targets;
    // Maps an object's pixel box to the cells it touches, inclusive and clamped to the grid: x 20
    // with right edge 40 covers columns 1 to 2, since (40 − 1) / 16 = 2.
    auto cover = [&](const GameObject& o, const std::function<void(int)>& mark) {
        const int x0 = std::max(0, o.x / Cell), y0 = std::max(0, o.y / Cell);
        const int x1 = std::min(cols - 1, (o.right() - 1) / Cell);
        const int y1 = std::min(rows - 1, (o.bottom() - 1) / Cell);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) mark(y * cols + x);
    };
    const GameObject* boss = nullptr;
    for (const GameObject* o : level.getObjects()) {
        // typeid compares exact classes, so an object of a class derived from these does not match
        // here.
        if (typeid(*o) == typeid(Boss)) boss = o;
        else if (typeid(*o) == typeid(Obstacle)) cover(*o, [&](int c) { blocked[c] = 1; });
        else if (typeid(*o) == typeid(Entrance)) cover(*o, [&](int c) { targets.push_back(c); });
    }
    for (const GameObject* s : level.getSolids())
        if (s != boss) cover(*s, [&](int c) { blocked[c] = 1; });
    // The boss was left out of the solids just above, so its cells are targets and not blocked.
    if (targets.empty() && boss) cover(*boss, [&](int c) { targets.push_back(c); });

    dist.assign(n, Unreachable);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (int c : targets) {
        dist[c] = 0.0;
        open.push({0.0, c});
    }
    while (!open.empty()) {
        // Entries are never removed from the queue: an entry whose distance exceeds the one now
        // recorded is stale and skipped.
        const auto [d, c] = open.top();
        open.pop();
        if (d > dist[c]) continue;
        const int x = c % cols, y = c / cols;
        // Walking from a neighbour into this cell: from below is a climb for the hero.
        const int nx[] = {x - 1, x + 1, x, x};
        const int ny[] = {y, y, y - 1, y + 1};
        const double cost[] = {WalkCost, WalkCost, WalkCost, ClimbCost};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= cols || ny[k] >= rows) continue;
            const int m = ny[k] * cols + nx[k];
            // Blocked cells neither receive nor pass on a distance here; they stay Unreachable
            // until the wall passes below.
            if (blocked[m] || d + cost[k] >= dist[m]) continue;
            dist[m] = d + cost[k];
            open.push({dist[m], m});
        }
    }
    // Walls take the value of the free cell next to them, a little worse, so a hero pressed
    // into one still reads a sensible distance.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> next = dist;
        for (int c = 0; c < n; ++c) {
            if (!blocked[c]) continue;
            const int x = c % cols, y = c / cols;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int mx = x + dx, my = y + dy;
                if (mx < 0 || my < 0 || mx >= cols || my >= rows) continue;
                next[c] = std::min(next[c], dist[my * cols + mx] + WallMargin);
            }
        }
        dist.swap(next);
    }
}

// Indices are clamped, so positions past an edge read the border cell; the grid must be non-empty,
// which at() checks first.
double DistanceField::cell(int column, int row) const {
    column = std::clamp(column, 0, cols - 1);
    row = std::clamp(row, 0, rows - 1);
    return dist[row * cols + column];
}

double DistanceField::at(int px, int py) const {
    if (cols == 0 || rows == 0) return Unreachable;
    // Subtracting half a cell puts cell centres on whole numbers: px 24, the centre of column 1,
    // gives fx 1.0 and tx 0, reading column 1 alone.
    const double fx = px / static_cast<double>(Cell) - 0.5;
    const double fy = py / static_cast<double>(Cell) - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const double a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
    // Blending in an Unreachable corner would give a huge value that still varies with position,
    // so the nearest cell is read as it is.
    if (std::max({a, b, c, d}) >= Unreachable) {
        return cell(static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
    }
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

SearchResult searchRoute(Session& session, const SearchOptions& options) {
    SearchResult result;
    result.startMap = level.getCurrentMap();
    result.endMap = result.startMap;

    // At least one frame per chunk, so every movement action advances the game.
    const int chunk = std::max(1, options.chunkFrames);
    const unsigned R = KeyRight, L = KeyLeft, S = KeySpace;
    std::vector<std::vector<unsigned>> actions;
    // Six movement actions, each holding one key mask for the whole chunk, at indices 0 to 5; the
    // line-reading action follows at index 6.
    for (unsigned keys : {R, R | S, 0u, L, L | S, S}) actions.push_back(std::vector<unsigned>(chunk, keys));
    // Reading a line: Space held, then let go.
    std::vector<unsigned> readLine(DialogueHold, S);
    readLine.push_back(0);
    actions.push_back(readLine);
    // This action is tried whenever the hero is frozen, and no other action is tried then; it is
    // never tried otherwise.
    const int readAction = static_cast<int>(actions.size()) - 1;

    DistanceField field;
    // Built once, on the starting map: reaching another map ends the search, so the field is never
    // rebuilt.
    field.build();
    // Objects are found by their place in the list: a death rebuilds the map with new objects
    // in the same order, and a restore overwrites those.
    int bossIndex = -1;
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < level.getObjects().size(); ++i) {
        const GameObject* o = level.getObjects()[i];
        if (typeid(*o) == typeid(Boss)) bossIndex = static_cast<int>(i);
        // Every object but the Blocks; snapshots leave Blocks out too, and these indices are what
        // stateKey hashes.
        if (typeid(*o) != typeid(Block)) moving.push_back(i);
    }
    auto theBoss = [&]() -> const GameObject* {
        const std::vector<GameObject*>& objects = level.getObjects();
        return bossIndex >= 0 && bossIndex < static_cast<int>(objects.size()) ? objects[bossIndex] : nullptr;
    };
    // The boss's start is the zero of its push bonus; without a boss the bonus is never added.
    const int bossX0 = theBoss() ? theBoss()->x : 0, bossY0 = theBoss() ? theBoss()->y : 0;

    auto score = [&]() {
        const Orbo* hero = level.getPlayer();
        if (!hero) return -DistanceField::Unreachable;
        const int half = hero->getFrameWidth() / 2;
        double s = -field.at(hero->x + half, hero->y + hero->height() / 2);
        // A push to the left lowers the score and rising adds nothing: a boss 8 px left and 20 px
        // lower adds 4 × (−8 + 20) = 48.
        if (const GameObject* boss = theBoss()) s += BossPushWeight * ((boss->x - bossX0) + std::max(0, boss->y - bossY0));
        return s;
    };
    auto goalReached = [&]() {
        if (game.state == Credits) return true;
        // Any other map in play counts, as do the credits, which the last map reaches through the
        // boss scene.
        return game.state == Play && level.isLoaded() && level.getCurrentMap() != result.startMap;
    };
    // Two branches with the same key in one round count as one, and only the first is kept. The
    // speed is held in quarter steps and truncated: vy 1.3 and 1.4 both give 5.
    auto stateKey = [&]() {
        std::uint64_t h = 1469598103934665603ull;
        const Orbo* hero = level.getPlayer();
        if (hero) {
            h = mix(h, hero->x);
            h = mix(h, hero->y);
            h = mix(h, static_cast<std::int64_t>(hero->vy * 4));
            h = mix(h, hero->controllable);
        }
        h = mix(h, dialogBox.getCurrent());
        h = mix(h, dialogBox.isVisible());
        const std::vector<GameObject*>& objects = level.getObjects();
        for (std::size_t i : moving) {
            if (i >= objects.size()) break;
            h = mix(h, objects[i]->x);
            h = mix(h, objects[i]->y);
        }
        return h;
    };

    std::vector<Step> history;
    // The keys from the start to the end of `step` (only `lastFrames` of its own when that is
    // not negative), with a note wherever a line is read.
    auto routeTo = [&](int step, int lastFrames) {
        std::vector<int> chain;
        // Walks parent links back to the root, then plays the chain from its oldest step.
        for (int s = step; s >= 0; s = history[s].parent) chain.push_back(s);
        std::vector<unsigned> frames;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Step& taken = history[*it];
            if (taken.line >= 0) {
                // A note is keyed by the frame where the reading starts: the number of frames
                // gathered so far.
                result.notes[static_cast<int>(frames.size())] =
                    "Space lets line " + std::to_string(taken.line) + " go: " +
                    dialogBox.getLine(taken.line).getText();
            }
            const std::vector<unsigned>& keys = actions[taken.action];
            const bool last = *it == step;
            // Only the goal step is cut short: a goal reached on the third frame of a four-frame
            // chunk keeps three of them.
            const int take = last && lastFrames >= 0 ? lastFrames : static_cast<int>(keys.size());
            frames.insert(frames.end(), keys.begin(), keys.begin() + take);
        }
        return frames;
    };

    // Kept to the end: the game is left in this state once the search is over.
    const auto root = session.takeSnapshot();
    std::vector<Branch> beam(1);
    beam[0].state = root;
    beam[0].score = score();
    double best = beam[0].score;
    int bestAge = 0;
    Branch bestBranch = beam[0];
    // Deaths per cell, over every round and every branch.
    std::map<std::pair<int, int>, int> deaths;

    for (int round = 0; round < options.maxChunks; ++round) {
        std::vector<Branch> children;
        std::unordered_set<std::uint64_t> seen;
        for (const Branch& branch : beam) {
            // One restore to learn whether the hero is frozen; each action then restores again, so
            // every child starts from the same state.
            session.restore(*branch.state);
            const bool reading = heroFrozen();
            const int line = reading ? dialogBox.getCurrent() : -1;
            for (int a = 0; a < static_cast<int>(actions.size()); ++a) {
                if (reading != (a == readAction)) continue;
                session.restore(*branch.state);
                bool dead = false;
                const std::vector<unsigned>& keys = actions[a];
                for (std::size_t f = 0; f < keys.size(); ++f) {
                    session.frame(keys[f], false);
                    if (session.tracker().diedThisFrame) {
                        dead = true;
                        const Tracker& t = session.tracker();
                        // The tracker's position, so a fall out of the map counts where the hero
                        // last stood before the map was built again.
                        ++deaths[{t.deathX / Cell, t.deathY / Cell}];
                        break;
                    }
                    if (goalReached()) {
                        // The search stops at the first branch in play order that reaches the
                        // goal, not at the best-scoring one.
                        history.push_back({branch.history, a, line});
                        result.found = true;
                        result.endMap = game.state == Credits ? result.startMap : level.getCurrentMap();
                        result.frames = routeTo(static_cast<int>(history.size()) - 1, static_cast<int>(f) + 1);
                        break;
                    }
                }
                if (result.found) break;
                // Any screen but Play that is not the goal, such as the pause menu, ends the
                // branch without a child.
                if (dead || game.state != Play) continue;
                if (!seen.insert(stateKey()).second) continue;
                history.push_back({branch.history, a, line});
                Branch child;
                child.history = static_cast<int>(history.size()) - 1;
                child.score = score();
                if (const Orbo* hero = level.getPlayer()) {
                    child.cellX = hero->x / Cell;
                    child.cellY = hero->y / Cell;
                }
                child.state = session.takeSnapshot();
                children.push_back(std::move(child));
            }
            if (result.found) break;
        }
        if (result.found) break;
        if (children.empty()) {
            result.message = "every branch died";
            break;
        }
        // A stable sort keeps the order of generation among equal scores, so ties go to the
        // earlier branch and actions in the same way every run.
        std::stable_sort(children.begin(), children.end(),
                         [](const Branch& a, const Branch& b) { return a.score > b.score; });
        beam.clear();
        std::map<std::pair<int, int>, int> perCell;
        for (Branch& child : children) {
            // Taken from the best down, skipping any whose cell is full: with perCell 3, a fourth
            // branch in cell (10, 5) is passed over, however well it scores.
            if (static_cast<int>(beam.size()) >= options.beamWidth) break;
            int& count = perCell[{child.cellX, child.cellY}];
            if (count >= options.perCell) continue;
            ++count;
            beam.push_back(std::move(child));
        }
        // Gains of half a point or less do not count. bestAge counts rounds since the last gain,
        // so with patience 150 the search stops on the 151st round without one.
        if (beam.front().score > best + 0.5) {
            best = beam.front().score;
            bestBranch = beam.front();
            bestAge = 0;
        } else if (++bestAge > options.patience) {
            result.message = "no progress for " + std::to_string(options.patience) + " chunks";
            break;
        }
        if (options.verbose && round % ProgressEvery == 0) {
            std::fprintf(stderr, "  chunk %d: %zu branches, best %.0f at cell %d,%d\n", round,
                         beam.size(), beam.front().score, beam.front().cellX, beam.front().cellY);
        }
    }
    // The loop ran through maxChunks rounds with no other reason to stop.
    if (!result.found && result.message.empty()) result.message = "too many chunks";

    if (!result.found) {
        // When nothing ever improved, bestBranch is still the root: the start position and no
        // frames, since its history is -1.
        session.restore(*bestBranch.state);
        if (const Orbo* hero = level.getPlayer()) {
            result.bestX = hero->x;
            result.bestY = hero->y;
        }
        if (bestBranch.history >= 0) result.frames = routeTo(bestBranch.history, -1);
    }
    // Most deaths first; among equal counts the stable sort keeps the map's order by column, then
    // row.
    for (const auto& [cell, count] : deaths) result.deathCells.push_back({cell, count});
    std::stable_sort(result.deathCells.begin(), result.deathCells.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Leave the game where the search started; the caller plays the keys found from there.
    session.restore(*root);
    return result;
}

}  // namespace replay
