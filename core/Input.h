#ifndef RONDIVALE_CORE_INPUT_H
#define RONDIVALE_CORE_INPUT_H

#include "core/Gamepads.h"
#include "core/PadMap.h"

#include <SDL/SDL.h>

// The keyboard, and the gamepads acting as keys, as seen once per frame. The game never reads
// key events: a choice acts on the frame in which its key is let go, and a key pressed and
// released within one frame is missed. A key counts as held while the keyboard or a pad holds
// it, so it is let go only when both have let go.
class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // Also opens the pads plugged in now.
    bool init();
    // The frame's snapshot; the pads' buttons mean the keys they have on that screen.
    void update(PadScreen screen = PadScreen::Other);
    // The plugged-in pads and the touch pad together, as update(screen) reads them.
    PadState readPads();
    // The same with the pads' state given instead of read.
    void update(PadScreen screen, const PadState& pad);
    // The web page's on-screen controls: a pad whose buttons stay as given until the page
    // gives others, read with the plugged-in pads at every update(screen).
    void holdTouchPad(const PadState& touch);
    bool isDown(int key) const;
    bool wasReleased(int key) const;
    void free();

private:
    Gamepads pads;
    Uint8* keyState = nullptr;
    // The keyboard alone, this frame and the last.
    Uint8* keyboard = nullptr;
    Uint8* lastKeyboard = nullptr;
    // Keyboard and pads together.
    Uint8* current = nullptr;
    Uint8* previous = nullptr;
    PadState pad;
    PadState lastPad;
    PadState touchPad;
    int numKeys = 0;   // SDL's key symbols
    int snapshotLength = 0;  // those and the pad's own keys
};

#endif
