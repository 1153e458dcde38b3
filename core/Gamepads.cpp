#include "core/Gamepads.h"

Gamepads::~Gamepads() { close(); }

int Gamepads::open() {
    close();
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_Joystick* pad = SDL_JoystickOpen(i)) pads.push_back(pad);
    }
    return static_cast<int>(pads.size());
}

PadState Gamepads::read() const {
    PadState all;
    if (pads.empty()) return all;
    // The pads' state is brought up to date here rather than left to the event drain, so that
    // it does not depend on whether SDL's joystick events are switched on.
    SDL_JoystickUpdate();
    for (SDL_Joystick* pad : pads) {
        PadState one;
        const int buttons = SDL_JoystickNumButtons(pad);
        for (int b = 0; b < PadButtonCount && b < buttons; ++b) {
            if (SDL_JoystickGetButton(pad, b)) one.buttons |= 1u << b;
        }
        if (SDL_JoystickNumAxes(pad) > PadStickYAxis) {
            one.stickX = SDL_JoystickGetAxis(pad, PadStickXAxis);
            one.stickY = SDL_JoystickGetAxis(pad, PadStickYAxis);
        }
        all = combinePads(all, one);
    }
    return all;
}

void Gamepads::close() {
    // Without pads SDL is not called at all: the program-wide Input is destroyed at exit, when
    // SDL may be gone. SDL_Quit closes the pads itself; afterwards only the list is forgotten.
    if (pads.empty()) return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        for (SDL_Joystick* pad : pads) SDL_JoystickClose(pad);
    }
    pads.clear();
}
