#ifndef RONDIVALE_CORE_PADMAP_H
#define RONDIVALE_CORE_PADMAP_H

#include <SDL/SDL.h>

// A gamepad acts as keys: every frame the pad's held buttons become held keys in the input
// snapshot, so nothing that reads isDown or wasReleased needs to know about pads. The bindings
// are one table (PadMap.cpp), and they depend on the screen: Start pauses in play but resumes
// from the pause menu, and B backs out of the options screen but must never quit from the title.

// The one layout in which sdl12-compat presents every recognised controller through the SDL 1.2
// joystick calls when SDL12COMPAT_USE_GAME_CONTROLLERS is set: SDL2's game controller numbering.
enum PadButton {
    PadA = 0,
    PadB = 1,
    PadX = 2,
    PadY = 3,
    PadBack = 4,
    PadGuide = 5,
    PadStart = 6,
    PadLeftStickClick = 7,
    PadRightStickClick = 8,
    PadLeftShoulder = 9,
    PadRightShoulder = 10,
    PadUp = 11,
    PadDown = 12,
    PadLeft = 13,
    PadRight = 14,
};
constexpr int PadButtonCount = 15;
constexpr int PadStickXAxis = 0;  // left stick, negative to the left
constexpr int PadStickYAxis = 1;  // left stick, negative upwards
// A stick pushed no further than this from the centre counts as let go: worn sticks rest a
// little off centre and must not walk the hero or move a menu pointer by themselves. A quarter
// of the stick's way, as the README tells players.
constexpr int StickDeadZone = 32767 / 4;  // axis units (8191), of 32767

// What the pads hold in one frame: a bit per PadButton, and the left stick.
struct PadState {
    Uint32 buttons = 0;
    Sint16 stickX = 0;
    Sint16 stickY = 0;

    bool isHeld(int button) const { return (buttons >> button) & 1u; }
};

// Screens on which the pad's buttons mean different keys.
enum class PadScreen { Play, Pause, Title, Options, Other };

// A key that no keyboard has: the pad's way from the pause menu back into play, as choosing
// "Continue" does, whichever entry is selected.
constexpr int KeyResume = SDLK_LAST;
// Snapshots that hold the pad's keys too are this long.
constexpr int PadKeyLimit = KeyResume + 1;

// Two pads played at once: a button held on either is held, and each stick axis follows
// whichever pad pushes it further.
PadState combinePads(const PadState& a, const PadState& b);

// Marks every key the pad holds on this screen in keys[0 .. keyCount-1] (non-zero = held).
// Keys that are already held stay held: the pad adds to the keyboard and never lets go of a key
// for it.
void holdPadKeys(const PadState& pad, PadScreen screen, Uint8* keys, int keyCount);

#endif
