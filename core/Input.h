#ifndef RONDIVALE_CORE_INPUT_H
#define RONDIVALE_CORE_INPUT_H

#include <SDL/SDL.h>

// The keyboard as seen once per frame. The game never reads key events: a choice acts on the
// frame in which its key is let go, and a key pressed and released within one frame is missed.
class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    bool init();
    void update();
    bool isDown(int key) const;
    bool wasReleased(int key) const;
    void free();

private:
    Uint8* keyState = nullptr;
    Uint8* current = nullptr;
    Uint8* previous = nullptr;
    int numKeys = 0;
};

#endif
