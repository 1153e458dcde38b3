#include "core/PadMap.h"

#include <cstdlib>

namespace {
// The left stick's four directions, as controls beside the buttons.
constexpr int StickLeft = PadButtonCount;
constexpr int StickRight = PadButtonCount + 1;
constexpr int StickUp = PadButtonCount + 2;
constexpr int StickDown = PadButtonCount + 3;

// Screens a binding applies on.
constexpr unsigned OnPlay = 1u << 0;
constexpr unsigned OnPause = 1u << 1;
constexpr unsigned OnTitle = 1u << 2;
constexpr unsigned OnOptions = 1u << 3;
constexpr unsigned OnOther = 1u << 4;
constexpr unsigned Everywhere = OnPlay | OnPause | OnTitle | OnOptions | OnOther;

struct PadBinding {
    int control;  // a PadButton or a stick direction
    int key;
    unsigned screens;
};

// Every button of the pad that means something, and the key it holds. Kept in step with the
// keys table of the README.
const PadBinding Bindings[] = {
    {PadLeft, SDLK_LEFT, Everywhere},
    {StickLeft, SDLK_LEFT, Everywhere},
    {PadRight, SDLK_RIGHT, Everywhere},
    {StickRight, SDLK_RIGHT, Everywhere},
    {PadUp, SDLK_UP, Everywhere},
    {StickUp, SDLK_UP, Everywhere},
    {PadDown, SDLK_DOWN, Everywhere},
    {StickDown, SDLK_DOWN, Everywhere},
    // A jumps and turns pages as Space does, and chooses and skips logos as Return does.
    {PadA, SDLK_SPACE, Everywhere},
    {PadA, SDLK_RETURN, Everywhere},
    {PadStart, SDLK_ESCAPE, OnPlay},
    // Escape in the pause menu drops the game for the title menu; a pad player reaching for
    // Start or B there wants the game back, so both resume instead.
    {PadStart, KeyResume, OnPause},
    {PadB, KeyResume, OnPause},
    // B leaves the options screen as Escape does. On the title menu Escape quits the game, which
    // a pad's back button must never do, so B has no binding there.
    {PadB, SDLK_ESCAPE, OnOptions},
};

unsigned screenBit(PadScreen screen) {
    switch (screen) {
        case PadScreen::Play:
            return OnPlay;
        case PadScreen::Pause:
            return OnPause;
        case PadScreen::Title:
            return OnTitle;
        case PadScreen::Options:
            return OnOptions;
        case PadScreen::Other:
            break;
    }
    return OnOther;
}

bool isHeld(const PadState& pad, int control) {
    switch (control) {
        case StickLeft:
            return pad.stickX < -StickDeadZone;
        case StickRight:
            return pad.stickX > StickDeadZone;
        case StickUp:
            return pad.stickY < -StickDeadZone;
        case StickDown:
            return pad.stickY > StickDeadZone;
        default:
            return pad.isHeld(control);
    }
}

Sint16 furthest(Sint16 a, Sint16 b) { return std::abs(int{b}) > std::abs(int{a}) ? b : a; }
}  // namespace

PadState combinePads(const PadState& a, const PadState& b) {
    PadState both;
    both.buttons = a.buttons | b.buttons;
    both.stickX = furthest(a.stickX, b.stickX);
    both.stickY = furthest(a.stickY, b.stickY);
    return both;
}

void holdPadKeys(const PadState& pad, PadScreen screen, Uint8* keys, int keyCount) {
    const unsigned here = screenBit(screen);
    for (const PadBinding& binding : Bindings) {
        if (!(binding.screens & here) || binding.key >= keyCount) continue;
        if (isHeld(pad, binding.control)) keys[binding.key] = 1;
    }
}
