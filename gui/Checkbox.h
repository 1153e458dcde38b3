#ifndef RONDIVALE_GUI_CHECKBOX_H
#define RONDIVALE_GUI_CHECKBOX_H

#include "gui/Image.h"
#include "objects/Object.h"

// A box with a tick over it while checked. Passive: the screen that owns it reads the keys and
// flips `checked` itself.
class Checkbox : public Object {
public:
    Checkbox() = default;
    Checkbox(int x, int y, bool checked) : Object(x, y), checked(checked) {}

    void setImages(Image boxImage, Image tickImage);
    // A missing picture is skipped; the other one is still drawn.
    void draw() const;

    bool checked = false;

private:
    Image box;
    Image tick;
};

#endif
