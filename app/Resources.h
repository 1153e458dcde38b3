#ifndef RONDIVALE_APP_RESOURCES_H
#define RONDIVALE_APP_RESOURCES_H

// Everything the game creates at start-up and keeps to the end: pictures, backgrounds, menu
// sprites, fonts, texts and the screens outside play.
class Resources {
public:
    Resources() = default;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    ~Resources();

    // Creates everything in the game's fixed order; also registers the maps and loads the
    // music and sound banks.
    void create();
    // The update and draw of a screen other than play; a state without a screen does nothing.
    void updateScreen(int state);
    void drawScreen(int state);
    // Closes fonts and lets go of every surface (at shutdown, before SDL_ttf and SDL close).
    void release();
};

#endif
