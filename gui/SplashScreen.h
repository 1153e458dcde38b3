#ifndef RONDIVALE_GUI_SPLASHSCREEN_H
#define RONDIVALE_GUI_SPLASHSCREEN_H

#include "core/Timer.h"
#include "gui/Image.h"

#include <vector>

// The logos shown one after another at start, each centred on black. Picture k leaves at the
// fixed mark interval x (k + 1) after the screen was built, or earlier when Return skips it;
// a skip does not restart the clock, so the next picture gets the time up to its own mark.
class SplashScreen {
public:
    // The clock starts here: whatever is loaded after the screen is built eats into the first
    // picture's time.
    SplashScreen();

    void setInterval(int ms) { interval = ms; }
    void addImage(const Image& image) { images.push_back(image); }
    // Starts the theme once the third picture is up (unless music already plays) and hands
    // over to the title menu after the last picture.
    void update();
    void draw() const;

    int getIndex() const { return index; }

    static constexpr int ThemePicture = 2;  // the game's own logo

private:
    int index = 0;
    int interval = 0;  // ms per picture
    Timer timer;
    std::vector<Image> images;
};

#endif
