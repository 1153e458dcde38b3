#ifndef RONDIVALE_APP_APP_H
#define RONDIVALE_APP_APP_H

#include "core/PadMap.h"
#include "core/Timer.h"

#include <SDL/SDL.h>

#include <memory>
#include <string>

class MapPack;
class Resources;

// The pad's bindings in force on a screen (a GameState).
PadScreen padScreenFor(int state);

// The web page's on-screen controls call this whenever a control is touched or let go: the
// buttons held (a bit per PadButton) act as one more gamepad, through the pads' bindings.
extern "C" void rondivale_touch_pad(unsigned buttons);

// The program: start-up, the resources of every screen, the frame loop and shutdown.
class App {
public:
    App();
    ~App();

    // SDL, the window, SDL_ttf, the audio device, the keyboard and the random seed. On failure
    // the reason is kept for errorMessage() and nothing else is started.
    bool startup();
    // Every picture, font, text, screen, dialogue line, map, track and effect, in order.
    void createResources();
    // Puts a player's maps in place of the game's own (after createResources). With a map to
    // play on its own, play starts on it at once, and the player's saved game is left alone.
    void usePack(const MapPack& pack);
    // Runs frames until the player quits: 0, or 2 when the display could not be flipped.
    int run();
    // One frame without pacing: input, update, events, clear, draw, flip. False when the
    // flip failed.
    bool frame();
    // The update and draw of the current screen.
    void updateScreen();
    void drawScreen();
    void shutdown();

    const std::string& errorMessage() const { return error; }
    Resources* getResources() const { return resources.get(); }

    static constexpr int FramePeriod = 33;  // ms

private:
    bool fail(const std::string& step);

    std::unique_ptr<Resources> resources;
    SDL_Surface* icon = nullptr;
    Timer frameTimer;
    std::string error;
    bool audioOpen = false;
    bool ttfOpen = false;
};

#endif
