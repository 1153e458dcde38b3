/*
 * Checks gridNeighbour on a two-by-two menu, with 0 and 1 on top and 2 and 3 below: arrows step to
 * the adjacent cell or stay at an edge, and Return never moves.
 */
#include "gui/MenuGrid.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

TEST(MenuGrid, ArrowsMoveOnTheTwoByTwoGridAndStopAtItsEdges) {
    // Rows: from 0, 1, 2, 3.
    struct Case {
        int key;
        int to[4];
    };
    const Case cases[] = {
        {SDLK_LEFT, {0, 0, 2, 2}},
        {SDLK_RIGHT, {1, 1, 3, 3}},
        {SDLK_UP, {0, 1, 0, 1}},
        {SDLK_DOWN, {2, 3, 2, 3}},
        {SDLK_RETURN, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        for (int from = 0; from < 4; ++from)
            EXPECT_EQ(gridNeighbour(from, c.key), c.to[from]) << "key " << c.key << " from " << from;
    }
}
