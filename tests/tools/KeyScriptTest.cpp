/*
 * Tests the replay key scripts both ways. parseScript turns text into commands and numbered
 * errors, and keyLines turns per-frame key masks back into script lines. framesOf expands parsed
 * commands into one key mask per frame, so both the table of good lines and the round trips
 * compare plain frame vectors.
 */
#include "core/KeyScript.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using replay::Command;
using replay::KeyLeft;
using replay::KeyReturn;
using replay::KeyRight;
using replay::KeySpace;

// Frame by frame, the keys a script holds.
std::vector<unsigned> framesOf(const replay::Script& script) {
    // Only Hold commands add frames, each as c.frames copies of its mask. The cases show that wait
    // and tap also parse as Hold commands, a wait holding mask 0.
    std::vector<unsigned> frames;
    for (const Command& c : script.commands)
        if (c.kind == Command::Hold) frames.insert(frames.end(), c.frames, c.keys);
    return frames;
}

// One well-formed script with the frames it must give and the kind, what and text its last command
// must carry.
struct GoodLine {
    const char* name;
    const char* text;
    std::vector<unsigned> frames;  // keys per frame
    Command::Kind kind;            // of the last command read
    const char* what;
    const char* value;
};

class ScriptLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptLines, ReadAsWritten) {
    const GoodLine& g = GetParam();
    const replay::Script script = replay::parseScript(g.text);
    // The message after << is evaluated only when the assertion fails, so errors.front() is never
    // read on an empty list.
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    EXPECT_EQ(framesOf(script), g.frames);
    // A script without commands has no last command to check, so only its frames are compared.
    if (script.commands.empty()) return;
    const Command& last = script.commands.back();
    EXPECT_EQ(last.kind, g.kind);
    EXPECT_EQ(last.what, g.what);
    EXPECT_EQ(last.text, g.value);
}

// Keys combine as bits, so one mask holds several keys at once.
const unsigned RS = KeyRight | KeySpace;
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptLines,
    ::testing::Values(
        GoodLine{"HoldTwoKeys", "hold RIGHT SPACE 3", {RS, RS, RS}, Command::Hold, "", ""},
        GoodLine{"KeysInAnyOrderBeforeAComment", "hold SPACE RIGHT 1   # order of keys is free",
                 {RS}, Command::Hold, "", ""},
        GoodLine{"Wait", "wait 2", {0, 0}, Command::Hold, "", ""},
        GoodLine{"TapIsHeldThenLetGo", "tap RETURN", {KeyReturn, 0}, Command::Hold, "", ""},
        GoodLine{"LinesBlanksAndComments",
                 "hold LEFT 1\nhold RIGHT 1\n\n   # only a comment\nwait 1",
                 {KeyLeft, KeyRight, 0}, Command::Hold, "", ""},
        GoodLine{"HoldForNoFrames", "hold RIGHT 0", {}, Command::Hold, "", ""},
        GoodLine{"ShotPathWithSpaces", "shot docs/screens/a b.png  ", {}, Command::Shot, "",
                 "docs/screens/a b.png"},
        GoodLine{"Say", "say the boss falls", {}, Command::Say, "", "the boss falls"},
        GoodLine{"ExpectMaps", "expect maps 0-9 9 10-17", {}, Command::Expect, "maps", "0-9 9 10-17"},
        GoodLine{"ExpectStateBeforeAComment", "expect state Credits # the end", {}, Command::Expect,
                 "state", "Credits"},
        GoodLine{"ExpectSavedNone", "expect saved none", {}, Command::Expect, "saved", "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyScript, EveryBadLineIsReportedWithItsNumber) {
    const std::vector<std::string> bad = {
        "hold RIGHT",       "hold 12",        "hold JUMP 3",      "hold RIGHT -3", "hold RIGHT 3x",
        "wait",             "wait 3 4",       "tap",              "tap SHIFT",     "shot",
        "expect colour red", "expect map",    "dance 3",          "hold right 3",
    };
    // The good first line shifts every bad line down by one, so bad[i] sits on line i + 2.
    std::string text = "wait 1\n";
    for (const std::string& line : bad) text += line + "\n";
    const replay::Script script = replay::parseScript(text);
    ASSERT_EQ(script.errors.size(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // rfind with position 0 equals 0 only when the error starts with the prefix "line N: ".
        EXPECT_EQ(script.errors[i].rfind("line " + std::to_string(i + 2) + ": ", 0), 0u)
            << bad[i] << " -> " << script.errors[i];
    }
    // The bad lines add no frames: only the single frame of "wait 1" remains.
    EXPECT_EQ(framesOf(script), std::vector<unsigned>{0});
}

TEST(KeyScript, KeyLinesMergeRunsAndReadBackToTheSameFrames) {
    // Equal neighbouring masks merge into one line. Three RIGHT frames give "hold RIGHT 3", and
    // two empty frames give "wait 2".
    const std::vector<unsigned> frames = {KeyRight, KeyRight, KeyRight, 0, 0, RS, KeyRight, 0};
    const std::vector<std::string> lines = replay::keyLines(frames);
    EXPECT_EQ(lines, (std::vector<std::string>{"hold RIGHT 3", "wait 2", "hold RIGHT SPACE 1",
                                               "hold RIGHT 1", "wait 1"}));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const replay::Script script = replay::parseScript(text);
    EXPECT_EQ(framesOf(script), frames);
    // frameCount must agree with the expanded frames, 8 here.
    EXPECT_EQ(script.frameCount(), static_cast<int>(frames.size()));
    EXPECT_TRUE(replay::keyLines({}).empty());
}

TEST(KeyScript, NotesBecomeCommentsThatSplitARun) {
    const std::vector<unsigned> frames = {KeySpace, KeySpace, 0, KeySpace, KeySpace, 0};
    // Each note is keyed by frame index and becomes a comment line written before that frame.
    const std::vector<std::string> lines =
        replay::keyLines(frames, {{0, "line 6"}, {3, "line 7"}});
    EXPECT_EQ(lines, (std::vector<std::string>{"# line 6", "hold SPACE 2", "wait 1", "# line 7",
                                               "hold SPACE 2", "wait 1"}));
    // The note at frame 2 splits four empty frames into two waits of 2.
    const std::vector<std::string> split = replay::keyLines({0, 0, 0, 0}, {{2, "here"}});
    EXPECT_EQ(split, (std::vector<std::string>{"wait 2", "# here", "wait 2"}));
}

}  // namespace
