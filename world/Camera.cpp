/*
 * Keeps a view rectangle centred on its target's picture and held inside the level: update
 * recomputes the position on each call, reset puts it back at the origin, and getView reports it
 * with the stored width and height.
 */
#include "world/Camera.h"

#include "app/Globals.h"
#include "objects/GameObject.h"

void Camera::update() {
    if (!target) return;
    const Image picture = target->getImage();
    // The whole picture's size is used, not the animation frame's.
    x = static_cast<Sint16>(target->x + (picture.getWidth() - ScreenWidth) / 2);
    y = static_cast<Sint16>(target->y + (picture.getHeight() - ScreenHeight) / 2);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > level.getWidth() - ScreenWidth) x = static_cast<Sint16>(level.getWidth() - ScreenWidth);
    if (y > level.getHeight() - ScreenHeight)
        y = static_cast<Sint16>(level.getHeight() - ScreenHeight);
}

void Camera::reset() {
    x = 0;
    y = 0;
}

SDL_Rect Camera::getView() const {
    SDL_Rect view;
    view.x = x;
    view.y = y;
    view.w = width;
    view.h = height;
    return view;
}
