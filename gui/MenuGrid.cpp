/*
 * Maps an arrow key and the selected cell of the 2 by 2 menu grid to the cell it reaches; an edge
 * move or any other key keeps the selection.
 */
#include "gui/MenuGrid.h"

#include <SDL/SDL.h>

namespace {
constexpr int TopLeft = 0;
constexpr int TopRight = 1;
constexpr int BottomLeft = 2;
constexpr int BottomRight = 3;
}  // namespace

int gridNeighbour(int selected, int key) {
    switch (key) {
        case SDLK_LEFT:
            if (selected == TopRight) return TopLeft;
            if (selected == BottomRight) return BottomLeft;
            break;
        case SDLK_RIGHT:
            if (selected == TopLeft) return TopRight;
            if (selected == BottomLeft) return BottomRight;
            break;
        case SDLK_UP:
            if (selected == BottomLeft) return TopLeft;
            if (selected == BottomRight) return TopRight;
            break;
        case SDLK_DOWN:
            if (selected == TopLeft) return BottomLeft;
            if (selected == TopRight) return BottomRight;
            break;
        default:
            break;
    }
    // Every edge move and unknown key ends here: SDLK_RIGHT from 1 (top-right) breaks out of the
    // switch and returns 1.
    return selected;
}
