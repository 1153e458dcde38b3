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

void VisualObject::draw() const {
    if (!visible) return;
    const SDL_Rect view = camera.getView();
    SDL_Rect part;
    part.x = static_cast<Sint16>(frameWidth * frame);
    part.y = 0;
    part.w = static_cast<Uint16>(frameWidth);
    part.h = static_cast<Uint16>(image.getHeight());
    blitToScreen(image.getSurface(), &part, x - view.x, y - view.y);
}

void VisualObject::drawOnScreen() const { blitToScreen(image.getSurface(), nullptr, x, y); }
