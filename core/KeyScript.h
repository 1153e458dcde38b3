#ifndef RONDIVALE_CORE_KEYSCRIPT_H
#define RONDIVALE_CORE_KEYSCRIPT_H

// Key scripts: which keys are held on which frames, plus screenshots and checks, one command
// per line. '#' starts a comment; blank lines are ignored.
//
//   hold KEY... N        hold exactly these keys for N frames
//   wait N               N frames with no key held
//   tap KEY...           the keys for one frame, then one frame with none (one release edge)
//   shot FILE.png        write the frame drawn last as a PNG
//   say TEXT             print TEXT with the frame number
//   expect state NAME    the screen: Splash Title Options Story Play Pause Credits
//   expect map N         the map being played (or last played)
//   expect maps N...     every map entered so far, in order (a load enters one again)
//   expect deaths N      deaths so far
//   expect line N        the dialogue line N is on screen
//   expect saved N       save.sav holds N ("expect saved none": there is no save)
//
// KEY is one of LEFT RIGHT UP DOWN SPACE RETURN ESCAPE, or a gamepad's: PAD-A PAD-B PAD-X
// PAD-Y PAD-BACK PAD-GUIDE PAD-START PAD-LSTICK PAD-RSTICK PAD-LB PAD-RB PAD-UP PAD-DOWN
// PAD-LEFT PAD-RIGHT, and the left stick pushed past its dead zone STICK-LEFT STICK-RIGHT
// STICK-UP STICK-DOWN (a recorded run holds them; the replay tool holds the keyboard's only).
// A key held at the end of one command
// and not in the next is released on the next command's first frame, which is when menus and
// dialogue act on it.

#include "core/PadMap.h"

#include <map>
#include <string>
#include <vector>

namespace replay {

enum KeyBit : unsigned {
    KeyLeft = 1u << 0,
    KeyRight = 1u << 1,
    KeyUp = 1u << 2,
    KeyDown = 1u << 3,
    KeySpace = 1u << 4,
    KeyReturn = 1u << 5,
    KeyEscape = 1u << 6,
};
constexpr int KeyCount = 7;  // the keyboard's keys, bits 0..6
constexpr int PadBitsFrom = KeyCount;  // then a bit per PadButton
constexpr int StickBitsFrom = PadBitsFrom + PadButtonCount;  // then left, right, up, down
constexpr int AllKeyCount = StickBitsFrom + 4;

// The keys a frame holds, as a mask: the keyboard's from SDL's key array, the pad's buttons and
// its stick's directions.
unsigned keyMaskOf(const Uint8* keyboard, int keyCount, const PadState& pad);
// The other way round: the keyboard's keys into SDL's key array, the pad's into `pad` (a
// direction as the stick pushed all the way).
void holdKeyMask(unsigned mask, Uint8* keyboard, int keyCount, PadState& pad);

// The SDL key symbol of a keyboard key bit's position (0..KeyCount-1); the name in scripts of
// any bit's (0..AllKeyCount-1).
int keySymbol(int bitIndex);
const char* keyName(int bitIndex);
// "RIGHT SPACE" for the mask, "-" for no key.
std::string keyNames(unsigned mask);

struct Command {
    enum Kind { Hold, Shot, Say, Expect } kind = Hold;
    unsigned keys = 0;   // Hold: the keys held
    int frames = 0;      // Hold: how many frames
    std::string what;    // Expect: state, map, maps, deaths, line or saved
    std::string text;    // Shot: the file; Say: the text; Expect: the value(s)
    int line = 0;        // in the script file, for messages
};

struct Script {
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "line N: ..." for every line that could not be read
    int frameCount() const;
};

Script parseScript(const std::string& text);
bool loadScript(const std::string& path, Script& script);

// Script lines for a list of per-frame key masks: runs of equal masks become one hold or wait.
// A note for a frame index becomes a comment line in front of that frame.
std::vector<std::string> keyLines(const std::vector<unsigned>& frames,
                                  const std::map<int, std::string>& notes = {});

}  // namespace replay

#endif
