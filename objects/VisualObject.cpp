#include "objects/VisualObject.h"

#include "app/Globals.h"

VisualObject::VisualObject(int x, int y, const Image& image, int frameWidth)
    : Object(x, y), animated(true), visible(true), image(image), frameWidth(frameWidth) {}

VisualObject::VisualObject(int x, int y, const Image& image)
    : VisualObject(x, y, image, image.getWidth()) {}

void VisualObject::setFrameWidth(int w) {
    if (w > 0) frameWidth = w;
}

void VisualObject::animate() {
    // Built from a picture that failed to load, an object has no frame width and so no frames,
    // whatever picture it is given later (the hero's death picture, for one).
    if (frameWidth <= 0 || image.getWidth() <= frameWidth || !animated) return;
    ++frame;
    if (frame >= image.getWidth() / frameWidth) frame = 0;
}

void VisualObject::screenPlace(const SDL_Rect& view, SDL_Rect& part, int& screenX,
                               int& screenY) const {
    part.x = static_cast<Sint16>(frameWidth * frame);
    part.y = 0;
    part.w = static_cast<Uint16>(frameWidth);
    part.h = static_cast<Uint16>(image.getHeight());
    // The blit stores the position in 16 bits, wrapping as SDL's rectangle does.
    screenX = static_cast<Sint16>(x - view.x);
    screenY = static_cast<Sint16>(y - view.y);
}

void VisualObject::draw() const {
    if (!visible) return;
    SDL_Rect part;
    int screenX = 0, screenY = 0;
    screenPlace(camera.getView(), part, screenX, screenY);
    blitToScreen(image.getSurface(), &part, screenX, screenY);
}

bool VisualObject::showsIn(const SDL_Rect& view) const {
    if (!visible) return false;
    SDL_Rect part;
    int screenX = 0, screenY = 0;
    screenPlace(view, part, screenX, screenY);
    // SDL clips the blit to the screen: the part shows only if it reaches into the view.
    return screenX < view.w && screenY < view.h && screenX + part.w > 0 && screenY + part.h > 0;
}

void VisualObject::drawOnScreen() const { blitToScreen(image.getSurface(), nullptr, x, y); }
