/*
 * Converts between a frame's input and a bit mask, and between masks and a small text script. The
 * low bits stand for the keyboard keys in Symbols, the pad buttons follow from PadBitsFrom, and
 * four stick directions follow from StickBitsFrom. Names lists every bit in order for parsing and
 * printing. parseScript turns script text into commands and collects errors line by line rather
 * than stopping at the first one. keyLines turns recorded masks back into hold and wait lines.
 */
#include "core/KeyScript.h"

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace replay {

namespace {
// Indexed by bit: bit i of a mask stands for key symbol Symbols[i].
const int Symbols[KeyCount] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                               SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE};
const char* const Names[AllKeyCount] = {
    "LEFT", "RIGHT", "UP", "DOWN", "SPACE", "RETURN", "ESCAPE",
    "PAD-A", "PAD-B", "PAD-X", "PAD-Y", "PAD-BACK", "PAD-GUIDE", "PAD-START", "PAD-LSTICK",
    "PAD-RSTICK", "PAD-LB", "PAD-RB", "PAD-UP", "PAD-DOWN", "PAD-LEFT", "PAD-RIGHT",
    "STICK-LEFT", "STICK-RIGHT", "STICK-UP", "STICK-DOWN"};
constexpr Sint16 StickAllTheWay = 32767;
// The only words an expect line may name; any other is refused when the script is parsed.
const std::set<std::string> ExpectKinds = {"state", "map", "maps", "deaths", "line", "saved"};

// Only plain digits count as a number, so a sign or a space fails; the seven-digit cap also keeps
// atoi within a 32-bit int.
bool readCount(const std::string& word, int& count) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    if (word.size() > 7) return false;  // more frames than a day holds: a typing error
    count = std::atoi(word.c_str());
    return true;
}

// A linear search of Names, where the index found is the bit number and -1 marks a word that is no
// key. Matching is case-sensitive, so "left" is unknown.
int keyBit(const std::string& word) {
    for (int i = 0; i < AllKeyCount; ++i)
        if (word == Names[i]) return i;
    return -1;
}

// Leading spaces and tabs are cut, and trailing spaces, tabs and carriage returns, so a file with
// CRLF endings gives the same text; a blank rest gives the empty string.
std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    const std::size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const std::size_t last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}
}  // namespace

int keySymbol(int bitIndex) { return Symbols[bitIndex]; }

const char* keyName(int bitIndex) { return Names[bitIndex]; }

// Symbols at or beyond keyCount are skipped, so a keyboard array shorter than SDL's symbol range
// is never read past its end.
unsigned keyMaskOf(const Uint8* keyboard, int keyCount, const PadState& pad) {
    unsigned mask = 0;
    for (int i = 0; i < KeyCount; ++i)
        if (Symbols[i] < keyCount && keyboard[Symbols[i]]) mask |= 1u << i;
    for (int b = 0; b < PadButtonCount; ++b)
        if (pad.isHeld(b)) mask |= 1u << (PadBitsFrom + b);
    // What the game makes of the stick is only which way it is pushed past the dead zone.
    if (pad.stickX < -StickDeadZone) mask |= 1u << StickBitsFrom;
    if (pad.stickX > StickDeadZone) mask |= 1u << (StickBitsFrom + 1);
    if (pad.stickY < -StickDeadZone) mask |= 1u << (StickBitsFrom + 2);
    if (pad.stickY > StickDeadZone) mask |= 1u << (StickBitsFrom + 3);
    return mask;
}

// The reverse of keyMaskOf: only the listed keys are written, each as 0 or 1, so every other entry
// keeps what it held. The pad is rebuilt from nothing, and a stick bit becomes its axis pushed all
// the way.
void holdKeyMask(unsigned mask, Uint8* keyboard, int keyCount, PadState& pad) {
    for (int i = 0; i < KeyCount; ++i)
        if (Symbols[i] < keyCount) keyboard[Symbols[i]] = (mask >> i) & 1u;
    pad = PadState();
    pad.buttons = (mask >> PadBitsFrom) & ((1u << PadButtonCount) - 1);
    auto pushed = [mask](int bit) { return ((mask >> (StickBitsFrom + bit)) & 1u) != 0; };
    // When both opposite bits are set, left wins over right and up over down, as they are tested
    // first.
    pad.stickX = pushed(0) ? -StickAllTheWay : pushed(1) ? StickAllTheWay : 0;
    pad.stickY = pushed(2) ? -StickAllTheWay : pushed(3) ? StickAllTheWay : 0;
}

// Names in bit order, joined by single spaces: bits 0 and 4 give "LEFT SPACE", and an empty mask
// gives "-".
std::string keyNames(unsigned mask) {
    std::string names;
    for (int i = 0; i < AllKeyCount; ++i) {
        if (!(mask & (1u << i))) continue;
        if (!names.empty()) names += ' ';
        names += Names[i];
    }
    return names.empty() ? "-" : names;
}

// Sums the frames of Hold commands only; shot, say and expect commands take no frames.
int Script::frameCount() const {
    int total = 0;
    for (const Command& c : commands)
        if (c.kind == Command::Hold) total += c.frames;
    return total;
}

Script parseScript(const std::string& text) {
    Script script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // Every line read is counted, blank and comment lines too, so error messages give the file's
    // own line numbers.
    while (std::getline(lines, raw)) {
        ++number;
        const std::size_t hash = raw.find('#');
        // Everything from the first # on is a comment, and a line with no word left is skipped.
        std::istringstream in(hash == std::string::npos ? raw : raw.substr(0, hash));
        std::string verb;
        if (!(in >> verb)) continue;
        auto fail = [&](const std::string& why) {
            script.errors.push_back("line " + std::to_string(number) + ": " + why);
        };
        Command command;
        command.line = number;
        if (verb == "hold" || verb == "tap") {
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            // For hold the last word is the count and the rest are keys: "hold LEFT SPACE 10"
            // holds both keys for 10 frames.
            if (verb == "hold" && (words.size() < 2 || !readCount(words.back(), command.frames))) {
                fail("hold needs keys and a frame count");
                continue;
            }
            if (verb == "hold") words.pop_back();
            if (words.empty()) {
                fail(verb + " needs at least one key");
                continue;
            }
            bool known = true;
            for (const std::string& w : words) {
                const int bit = keyBit(w);
                if (bit < 0) {
                    fail("unknown key " + w);
                    known = false;
                    // The first unknown key rejects the whole line, and nothing of it is added.
                    break;
                }
                command.keys |= 1u << bit;
            }
            if (!known) continue;
            // A tap becomes two one-frame commands: the keys, then the same command with no keys,
            // so the key is let go in the next frame and the choice acts.
            if (verb == "tap") {
                command.frames = 1;
                script.commands.push_back(command);
                command.keys = 0;
            }
            script.commands.push_back(command);
        } else if (verb == "wait") {
            std::string word, extra;
            // Exactly one count is allowed: "wait 5 6" fails on the extra word.
            if (!(in >> word) || !readCount(word, command.frames) || (in >> extra)) {
                fail("wait needs one frame count");
                continue;
            }
            script.commands.push_back(command);
        } else if (verb == "shot") {
            command.kind = Command::Shot;
            command.text = restOfLine(in);
            if (command.text.empty()) {
                fail("shot needs a file name");
                continue;
            }
            script.commands.push_back(command);
        } else if (verb == "say") {
            command.kind = Command::Say;
            command.text = restOfLine(in);
            // Unlike shot, say accepts an empty text.
            script.commands.push_back(command);
        } else if (verb == "expect") {
            command.kind = Command::Expect;
            in >> command.what;
            command.text = restOfLine(in);
            if (!ExpectKinds.count(command.what) || command.text.empty()) {
                fail("expect needs one of state, map, maps, deaths, line, saved and a value");
                continue;
            }
            script.commands.push_back(command);
        } else {
            fail("unknown command " + verb);
        }
    }
    return script;
}

// False only when the file cannot be opened; parse errors go into script.errors.
bool loadScript(const std::string& path, Script& script) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    script = parseScript(text.str());
    return true;
}

// Run-length encodes the frames, so each run of equal masks becomes one line. A note keyed by a
// frame index is written as a # line before that frame and starts a new run there. Masks 0,0,1,1,1
// with no notes give "wait 2" and "hold LEFT 3".
std::vector<std::string> keyLines(const std::vector<unsigned>& frames,
                                  const std::map<int, std::string>& notes) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < frames.size()) {
        const auto note = notes.find(static_cast<int>(i));
        if (note != notes.end()) out.push_back("# " + note->second);
        std::size_t j = i + 1;
        while (j < frames.size() && frames[j] == frames[i] && !notes.count(static_cast<int>(j))) ++j;
        const std::string count = std::to_string(j - i);
        out.push_back(frames[i] == 0 ? "wait " + count : "hold " + keyNames(frames[i]) + " " + count);
        i = j;
    }
    return out;
}

}  // namespace replay
