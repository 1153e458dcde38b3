#ifndef RONDIVALE_APP_WINDOWSCALE_H
#define RONDIVALE_APP_WINDOWSCALE_H

// How many times larger than 320x240 the window opens on a desktop of the given size: the
// largest whole number whose window fits in 90% of the desktop's width and of its height, so
// that every pixel of the game is the same square of the screen's pixels and the window leaves
// room for the desktop's panels and the window's frame. At least 1, also on a desktop smaller
// than the game or of unknown size (0x0).
int windowScale(int desktopWidth, int desktopHeight);

#endif
