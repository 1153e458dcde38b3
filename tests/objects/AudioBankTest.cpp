#include "Support.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A short tone as a WAV file, which SDL_mixer plays as music and as an effect alike.
std::string toneFile(const std::string& name) {
    const std::string path = test::scratchDir("audio") + "/" + name + ".wav";
    const int samples = 22050;
    std::string data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const Sint16 v = static_cast<Sint16>((i / 50) % 2 ? 3000 : -3000);
        data[2 * i] = static_cast<char>(v & 0xff);
        data[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    auto le32 = [](Uint32 v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    auto le16 = [](Uint16 v) {
        std::string s(2, '\0');
        s[0] = static_cast<char>(v & 0xff);
        s[1] = static_cast<char>(v >> 8);
        return s;
    };
    std::string wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                      le32(22050) + le32(44100) + le16(2) + le16(16) + "data" +
                      le32(data.size()) + data;
    test::writeFile(path, wav);
    return path;
}
}  // namespace

TEST(Music, TheCurrentTrackIsNotRestarted) {
    music.load(toneFile("a"));
    music.load(toneFile("b"));
    EXPECT_TRUE(music.play(0));
    EXPECT_FALSE(music.play(0));
    EXPECT_EQ(music.getCurrent(), 0);
    EXPECT_TRUE(music.play(1));
    EXPECT_EQ(music.getCurrent(), 1);
}

TEST(Music, AFailedStartKeepsThePreviousNumberCurrent) {
    music.load(toneFile("a"));
    music.load("res/music/no_such_track.ogg");  // stays a null entry
    ASSERT_TRUE(music.play(0));
    EXPECT_FALSE(music.play(1));
    EXPECT_EQ(music.getCurrent(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);  // the old track was halted all the same
    EXPECT_FALSE(music.play(0));       // and is not restarted: it is still "current"
    EXPECT_FALSE(music.play(7));       // outside the bank
    EXPECT_FALSE(music.play(-1));
    EXPECT_EQ(music.getCurrent(), 0);
}

TEST(Sound, PlaysByNumberAndRefusesWhatItCannot) {
    sound.load(toneFile("c"));
    sound.load("res/sounds/no_such_effect.ogg");
    EXPECT_EQ(sound.size(), 2);
    EXPECT_TRUE(sound.play(0));
    EXPECT_FALSE(sound.play(1));  // failed to load: silent
    EXPECT_FALSE(sound.play(2));  // outside the bank
    EXPECT_FALSE(sound.play(-1));
}
