#ifndef RONDIVALE_GUI_SLIDER_H
#define RONDIVALE_GUI_SLIDER_H

#include "gui/Image.h"
#include "objects/Object.h"

// A track with a knob whose offset from the track's left edge, in pixels, is the value itself.
// Passive: the owning screen moves it.
class Slider : public Object {
public:
    Slider() = default;
    Slider(int x, int y, int value, int max) : Object(x, y), value(value), max(max) {}

    void setImages(Image trackImage, Image thumbImage);
    // Moves by percent hundredths of the maximum, in whole steps of max / 100 (so a slider
    // whose maximum is below 100 never moves), stopping at 0 and at the maximum. A percentage
    // outside 1..100 is ignored.
    void decrease(int percent);
    void increase(int percent);
    int getValue() const { return value; }
    int getMax() const { return max; }
    // The knob is centred vertically on the track.
    void draw() const;

private:
    int step(int percent) const { return percent * (max / 100); }

    int value = 1;
    Image track;
    Image thumb;
    int max = 10;
};

#endif
