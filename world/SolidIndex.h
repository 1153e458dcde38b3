#ifndef RONDIVALE_WORLD_SOLIDINDEX_H
#define RONDIVALE_WORLD_SOLIDINDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObject;

// Answers the probes and push-out questions against the level's solids from the few solids
// near the question instead of the whole list. Fixed solids (terrain, which never moves nor
// changes its size) are filed in a grid of square cells over the level by the box they had
// when the index was built; the others (cracks, the boss) are checked where they are now, at
// every question. Anything outside the level is filed in, and looked up from, the nearest
// edge cell, so objects and probes beyond the edges get the same answers as inside.
//
// A solid is named by its position in the level's solid list, which is the order in which a
// push-out visits them.
class SolidIndex {
public:
    // Files `solids` over a level of the given size; fixed[i] tells whether solids[i] is fixed.
    // The index keeps pointers to the solids that are not fixed: it must be built again when
    // the list changes.
    void build(const std::vector<GameObject*>& solids, const std::vector<char>& fixed,
               int levelWidth, int levelHeight);
    void clear();

    // Whether some solid holds the point, its box taken as half-open (isFree's question).
    bool holds(int px, int py) const;
    // The position in the list of the first solid, from position `from` on, that `mover`
    // overlaps (GameObject::overlaps) where everything is now; the list's size when none does.
    std::size_t firstOverlapped(const GameObject& mover, std::size_t from) const;
    // The same for a mover with this box.
    std::size_t firstOverlapped(int x, int y, int right, int bottom, std::size_t from) const;

    int getCellSize() const { return cellSize; }
    std::size_t size() const { return count; }

private:
    // A fixed solid's box as it was filed, with its position in the list.
    struct Filed {
        int x, y, right, bottom;
        std::uint32_t order;
    };
    struct Mover {
        const GameObject* object;
        std::uint32_t order;
    };

    int cellColumn(int px) const;
    int cellRow(int py) const;

    std::size_t count = 0;
    int cellSize = 16;  // px
    int columns = 0;
    int rows = 0;
    // The filed solids of cell c are filed[cellStart[c]] to filed[cellStart[c + 1] - 1], in
    // list order; a solid that spans several cells is filed in each.
    std::vector<std::uint32_t> cellStart;
    std::vector<Filed> filed;
    std::vector<Mover> movers;  // in list order
};

#endif
