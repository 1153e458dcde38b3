/*
 * Moves and draws a slider whose value is the knob's pixel offset, changed in clamped percentage
 * steps.
 */
#include "gui/Slider.h"

namespace {
constexpr int SmallestPercent = 1;
constexpr int LargestPercent = 100;

bool validPercent(int percent) { return percent >= SmallestPercent && percent <= LargestPercent; }
}  // namespace

void Slider::setImages(Image trackImage, Image thumbImage) {
    track = trackImage;
    thumb = thumbImage;
}

void Slider::decrease(int percent) {
    if (!validPercent(percent)) return;
    const int amount = step(percent);
    // Comparing before subtracting stops the value at 0: with value 3 and amount 5, the result is
    // 0.
    value = amount <= value ? value - amount : 0;
}

void Slider::increase(int percent) {
    if (!validPercent(percent)) return;
    const int amount = step(percent);
    // Comparing against max - amount clamps without overshooting: with max 200, value 195 and
    // amount 10, 195 > 190 gives 200.
    value = value <= max - amount ? value + amount : max;
}

void Slider::draw() const {
    if (!track.isEmpty()) blitToScreen(track.getSurface(), nullptr, x, y);
    if (!thumb.isEmpty()) {
        // A 24 px knob on a 16 px track is drawn (24 - 16) / 2 = 4 px above the track's top.
        blitToScreen(thumb.getSurface(), nullptr, x + value,
                     y - (thumb.getHeight() - track.getHeight()) / 2);
    }
}
