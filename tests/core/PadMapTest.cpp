/*
 * Checks how holdPadKeys turns a pad's buttons and stick into held keys for each screen, and how
 * combinePads merges two pads. Each table case runs holdPadKeys on an all-clear snapshot, and
 * heldKeys names what it set in the Keys table's order, so an expected string lists keys in that
 * order whatever order the buttons were given in. The plain tests after the table cover keys
 * already held, a snapshot too short for the pad's own key, and two pads at once.
 */
#include "core/PadMap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
// The keys that matter, by name, so that a case reads as the README's keys table does.
struct NamedKey {
    int key;
    const char* name;
};
// Every expected string in the table names its keys in this order.
const NamedKey Keys[] = {{SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},   {SDLK_UP, "Up"},
                         {SDLK_DOWN, "Down"},     {SDLK_SPACE, "Space"},   {SDLK_RETURN, "Return"},
                         {SDLK_ESCAPE, "Escape"}, {KeyResume, "Resume"}};

// Counts every set entry, then takes one off for each named key found, so a key outside Keys still
// shows up as " and others" instead of passing unseen; named keys index the snapshot directly, so
// each of them must lie below PadKeyLimit.
std::string heldKeys(const PadState& pad, PadScreen screen) {
    std::vector<Uint8> keys(PadKeyLimit, 0);
    holdPadKeys(pad, screen, keys.data(), PadKeyLimit);
    std::string names;
    int held = 0;
    for (Uint8 k : keys) held += k != 0;
    for (const NamedKey& k : Keys) {
        if (!keys[k.key]) continue;
        names += names.empty() ? "" : " ";
        names += k.name;
        --held;
    }
    if (held != 0) names += " and others";
    return names;
}

PadState buttons(std::initializer_list<int> held) {
    PadState pad;
    for (int b : held) pad.buttons |= 1u << b;
    return pad;
}

PadState stick(int x, int y, std::initializer_list<int> held = {}) {
    PadState pad = buttons(held);
    pad.stickX = static_cast<Sint16>(x);
    pad.stickY = static_cast<Sint16>(y);
    return pad;
}

struct Case {
    const char* what;
    PadState pad;
    PadScreen screen;
    const char* keys;
};

class PadMapCase : public ::testing::TestWithParam<Case> {};

TEST_P(PadMapCase, HoldsTheKeysOfTheScreen) {
    const Case& c = GetParam();
    EXPECT_EQ(heldKeys(c.pad, c.screen), c.keys) << c.what;
}

// The stick cases at 8191 and 8192 pin where a push starts to count, on both axes and both signs,
// while the pair built from StickDeadZone checks that the constant itself still reads as idle and
// one more does not.
const Case Cases[] = {
    {"nothing held", PadState(), PadScreen::Play, ""},
    {"d-pad", buttons({PadLeft, PadUp}), PadScreen::Other, "Left Up"},
    {"d-pad right and down", buttons({PadRight, PadDown}), PadScreen::Title, "Right Down"},
    {"stick far left", stick(-32768, 0), PadScreen::Play, "Left"},
    {"stick far right and down", stick(32767, 32767), PadScreen::Play, "Right Down"},
    {"stick up", stick(0, -20000), PadScreen::Pause, "Up"},
    {"stick resting off centre", stick(StickDeadZone, -StickDeadZone), PadScreen::Play, ""},
    {"stick just past the dead zone", stick(StickDeadZone + 1, -StickDeadZone - 1),
     PadScreen::Play, "Right Up"},
    // Fixed distances, not relative to StickDeadZone: what a player feels (and the README
    // promises: the stick moves beyond a quarter of its way) must not drift with the constant.
    {"stick a third of its way right", stick(12000, 0), PadScreen::Play, "Right"},
    {"stick a third of its way left", stick(-12000, 0), PadScreen::Play, "Left"},
    {"stick a third of its way down", stick(0, 12000), PadScreen::Title, "Down"},
    {"stick a third of its way up", stick(0, -12000), PadScreen::Pause, "Up"},
    {"stick a fifth of its way", stick(6500, -6500), PadScreen::Play, ""},
    {"stick a fifth of its way back", stick(-6500, 6500), PadScreen::Title, ""},
    {"stick at a quarter of its way", stick(8191, -8191), PadScreen::Play, ""},
    {"stick beyond a quarter of its way", stick(-8192, 8192), PadScreen::Play, "Left Down"},
    {"stick and d-pad the same way", stick(-30000, 0, {PadLeft}), PadScreen::Play, "Left"},
    {"stick and d-pad apart", stick(30000, 0, {PadLeft}), PadScreen::Play, "Left Right"},
    {"A in play", buttons({PadA}), PadScreen::Play, "Space Return"},
    {"A on the title", buttons({PadA}), PadScreen::Title, "Space Return"},
    {"A on the story", buttons({PadA}), PadScreen::Other, "Space Return"},
    {"Start in play pauses", buttons({PadStart}), PadScreen::Play, "Escape"},
    {"Start in the pause menu resumes", buttons({PadStart}), PadScreen::Pause, "Resume"},
    {"B in the pause menu resumes", buttons({PadB}), PadScreen::Pause, "Resume"},
    {"B on the options screen backs out", buttons({PadB}), PadScreen::Options, "Escape"},
    {"B never quits from the title", buttons({PadB}), PadScreen::Title, ""},
    {"Start does nothing on the title", buttons({PadStart}), PadScreen::Title, ""},
    {"B does nothing in play", buttons({PadB}), PadScreen::Play, ""},
    {"unbound buttons", buttons({PadX, PadY, PadBack, PadGuide, PadLeftShoulder,
                                 PadRightShoulder, PadLeftStickClick, PadRightStickClick}),
     PadScreen::Play, ""},
};

// Builds each test name from the case's description: characters that are not letters or digits are
// dropped and raise the character after them, so "d-pad right and down" becomes
// "DPadRightAndDown"; two descriptions that differ only in such characters would give the same
// name.
INSTANTIATE_TEST_SUITE_P(PadMap, PadMapCase, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // "stick up" → "StickUp"
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (!std::isalnum(static_cast<unsigned char>(*c))) {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(*c)) : *c;
                                 upper = false;
                             }
                             return name;
                         });
}  // namespace

// holdPadKeys only ever sets entries, so an idle pad leaves a key the keyboard already holds at 1.
TEST(PadMap, KeysAlreadyHeldStayHeld) {
    std::vector<Uint8> keys(PadKeyLimit, 0);
    keys[SDLK_SPACE] = 1;
    holdPadKeys(PadState(), PadScreen::Play, keys.data(), PadKeyLimit);
    EXPECT_EQ(keys[SDLK_SPACE], 1);
}

TEST(PadMap, KeysBeyondTheSnapshotAreLeftAlone) {
    // A snapshot as long as SDL's key array has no room for the pad's own key.
    std::vector<Uint8> keys(KeyResume + 8, 0);
    // The vector is eight entries longer than the length passed, so the entry at KeyResume, which
    // Start on the pause screen would hold, lies outside the snapshot yet can still be read back.
    holdPadKeys(buttons({PadStart}), PadScreen::Pause, keys.data(), KeyResume);
    EXPECT_EQ(keys[KeyResume], 0);
}

TEST(PadMap, TwoPadsPlayTogether) {
    // Buttons are pooled from both pads, while the axes are compared one by one, so the result can
    // mix the first pad's y with the second pad's x.
    const PadState both = combinePads(stick(-3000, 25000, {PadA}), stick(-20000, -9000, {PadStart}));
    EXPECT_TRUE(both.isHeld(PadA));
    EXPECT_TRUE(both.isHeld(PadStart));
    EXPECT_FALSE(both.isHeld(PadB));
    EXPECT_EQ(both.stickX, -20000);  // the second pad pushes further left
    EXPECT_EQ(both.stickY, 25000);   // the first pushes further down than the second up
}
