#include "world/SolidIndex.h"

#include "objects/GameObject.h"

#include <algorithm>

namespace {
constexpr int SmallestCell = 16;  // px: one map cell, so a terrain tile is filed in one cell
// The grid's cells grow (doubling) until there are at most this many cells per fixed solid, or
// this many in all, so that a huge, nearly empty map does not get a huge grid.
constexpr std::size_t CellsPerSolid = 4;
constexpr std::size_t FewestCellsAllowed = 4096;

// Floor division, so that -1 px falls in cell -1 (clamped to 0 later), not in cell 0's span.
int floorDiv(int value, int size) { return value >= 0 ? value / size : -((-value + size - 1) / size); }

// A box is filed over at least one pixel each way: a solid whose picture failed to load has no
// size, yet overlaps a mover that straddles its corner.
int farEdge(int start, int end) { return std::max(end, start + 1); }
}  // namespace

void SolidIndex::clear() {
    count = 0;
    columns = 0;
    rows = 0;
    cellStart.clear();
    filed.clear();
    movers.clear();
}

int SolidIndex::cellColumn(int px) const {
    return std::min(std::max(floorDiv(px, cellSize), 0), columns - 1);
}

int SolidIndex::cellRow(int py) const {
    return std::min(std::max(floorDiv(py, cellSize), 0), rows - 1);
}

void SolidIndex::build(const std::vector<GameObject*>& solids, const std::vector<char>& fixed,
                       int levelWidth, int levelHeight) {
    clear();
    count = solids.size();
    std::size_t fixedCount = 0;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        if (fixed[i]) ++fixedCount;
        else movers.push_back({solids[i], static_cast<std::uint32_t>(i)});
    }
    const std::size_t cellLimit = std::max(FewestCellsAllowed, CellsPerSolid * fixedCount);
    const int width = std::max(levelWidth, 1);
    const int height = std::max(levelHeight, 1);
    cellSize = SmallestCell;
    for (;;) {
        columns = (width + cellSize - 1) / cellSize;
        rows = (height + cellSize - 1) / cellSize;
        if (static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) <= cellLimit) break;
        cellSize *= 2;
    }
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);

    // Two passes: count the solids of every cell, then file them in list order.
    cellStart.assign(cells + 1, 0);
    auto eachCell = [&](const GameObject& s, auto&& visit) {
        const int c0 = cellColumn(s.x), c1 = cellColumn(farEdge(s.x, s.right()) - 1);
        const int r0 = cellRow(s.y), r1 = cellRow(farEdge(s.y, s.bottom()) - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r) * columns + c);
    };
    for (std::size_t i = 0; i < solids.size(); ++i)
        if (fixed[i]) eachCell(*solids[i], [&](std::size_t cell) { ++cellStart[cell + 1]; });
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    filed.resize(cellStart[cells]);
    std::vector<std::uint32_t> next(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < solids.size(); ++i) {
        if (!fixed[i]) continue;
        const GameObject& s = *solids[i];
        const Filed entry{s.x, s.y, s.right(), s.bottom(), static_cast<std::uint32_t>(i)};
        eachCell(s, [&](std::size_t cell) { filed[next[cell]++] = entry; });
    }
}

bool SolidIndex::holds(int px, int py) const {
    for (const Mover& m : movers) {
        const GameObject& s = *m.object;
        if (s.x <= px && px < s.right() && s.y <= py && py < s.bottom()) return true;
    }
    if (filed.empty()) return false;
    const std::size_t cell = static_cast<std::size_t>(cellRow(py)) * columns + cellColumn(px);
    for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        const Filed& s = filed[k];
        if (s.x <= px && px < s.right && s.y <= py && py < s.bottom) return true;
    }
    return false;
}

std::size_t SolidIndex::firstOverlapped(const GameObject& mover, std::size_t from) const {
    return firstOverlapped(mover.x, mover.y, mover.right(), mover.bottom(), from);
}

std::size_t SolidIndex::firstOverlapped(int x, int y, int right, int bottom, std::size_t from) const {
    std::size_t first = count;
    for (const Mover& m : movers) {
        if (m.order >= first) break;
        // GameObject::overlaps, with the moving solid as the argument.
        const GameObject& s = *m.object;
        if (m.order >= from && right > s.x && bottom > s.y && x < s.right() - 1 && y < s.bottom() - 1)
            first = m.order;
    }
    if (filed.empty()) return first;
    const int c0 = cellColumn(x), c1 = cellColumn(farEdge(x, right) - 1);
    const int r0 = cellRow(y), r1 = cellRow(farEdge(y, bottom) - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * columns + c;
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const Filed& s = filed[k];
                if (s.order >= first) break;  // a cell's solids are in list order
                if (s.order < from) continue;
                // GameObject::overlaps, with the filed box as the argument.
                if (right > s.x && bottom > s.y && x < s.right - 1 && y < s.bottom - 1) {
                    first = s.order;
                    break;
                }
            }
        }
    }
    return first;
}
