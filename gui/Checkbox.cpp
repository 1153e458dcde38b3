/*
 * Holds two pictures and blits both at the object's position, the tick over the box.
 */
#include "gui/Checkbox.h"

void Checkbox::setImages(Image boxImage, Image tickImage) {
    box = boxImage;
    tick = tickImage;
}

void Checkbox::draw() const {
    if (!box.isEmpty()) blitToScreen(box.getSurface(), nullptr, x, y);
    if (checked && !tick.isEmpty()) blitToScreen(tick.getSurface(), nullptr, x, y);
}
