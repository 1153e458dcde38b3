#ifndef RONDIVALE_GUI_MENUGRID_H
#define RONDIVALE_GUI_MENUGRID_H

// The four buttons of the title and pause menus form a 2 by 2 grid: 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right. Returns the button that the arrow key (an SDL key symbol)
// leads to from `selected`; a move off the grid, or any other key, stays put.
int gridNeighbour(int selected, int key);

#endif
