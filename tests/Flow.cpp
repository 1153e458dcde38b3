/*
 * Builds audio banks from silent WAV files whose lengths encode an effect number, reads those
 * numbers back from the mixer's playing channels, and drives a real App frame by frame on the
 * virtual clock. useProbeAudio fills deviceRate and deviceChannels from the open mixer, and both
 * writing the files and decoding the playing chunks depend on those two values. OwnWorkingDir
 * moves the process into a scratch folder for its scope. RunningGame resets the game state, input,
 * resources and audio before its frames run with the keys each call names.
 */
#include "Flow.h"

#include "Support.h"
#include "app/Resources.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace test {

namespace {
constexpr int EffectSeconds = 20;  // s: long enough to still play when a slow build checks
// Effect i lasts baseFrames() + i * 441 frames; at 22050 Hz that is 441000 for effect 0 and 442323
// for effect 3.
constexpr int EffectStep = 441;    // frames added per effect number
constexpr int TrackSeconds = 1;    // s, looped
constexpr int EffectCount = 10;
constexpr int TrackCount = 6;

// Both are zero until useProbeAudio queries the mixer; with zero channels effectsPlaying decodes
// nothing.
int deviceRate = 0;
int deviceChannels = 0;

// Writes the low BYTES bytes of VALUE, least significant first, as WAV header fields are stored:
// 0x1234 in two bytes gives 0x34 then 0x12.
void putLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A silent 16-bit WAV in the audio device's own rate and channel count, so SDL_mixer keeps the
// length unchanged when it loads the file.
void writeSilentWav(const std::string& path, int frames) {
    // Two bytes per 16-bit sample in each channel, so stereo gives 4.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(deviceChannels) * 2;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * blockAlign;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header, plus the samples.
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, static_cast<std::uint32_t>(deviceChannels), 2);
    putLE(out, static_cast<std::uint32_t>(deviceRate), 4);
    // Byte rate: 22050 frames/s * 4 bytes = 88200.
    putLE(out, static_cast<std::uint32_t>(deviceRate) * blockAlign, 4);
    putLE(out, blockAlign, 2);
    putLE(out, 16, 2);
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    const std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

int baseFrames() { return deviceRate * EffectSeconds; }
}  // namespace

void useProbeAudio() {
    Uint16 format = 0;
    // These are the values the device actually opened with, which may differ from those requested
    // at start-up.
    Mix_QuerySpec(&deviceRate, &format, &deviceChannels);
    // The banks are emptied first, so that they hold only the probe files.
    sound.freeAll();
    music.freeAll();
    const std::string dir = scratchDir("audio");
    for (int i = 0; i < EffectCount; ++i) {
        const std::string path = dir + "/effect" + std::to_string(i) + ".wav";
        writeSilentWav(path, baseFrames() + i * EffectStep);
        sound.load(path);
    }
    for (int i = 0; i < TrackCount; ++i) {
        const std::string path = dir + "/track" + std::to_string(i) + ".wav";
        writeSilentWav(path, deviceRate * TrackSeconds);
        music.load(path);
    }
}

std::vector<int> effectsPlaying() {
    std::vector<int> numbers;
    // With -1 this returns the current channel count and changes nothing.
    const int channels = Mix_AllocateChannels(-1);
    const int frameBytes = deviceChannels * 2;
    for (int c = 0; c < channels; ++c) {
        if (!Mix_Playing(c)) continue;
        const Mix_Chunk* chunk = Mix_GetChunk(c);
        if (!chunk || frameBytes == 0) continue;
        // The chunk's byte length gives back its frames, and so its number: 442323 frames - 441000
        // = 1323, and 1323 / 441 = 3.
        const int frames = static_cast<int>(chunk->alen) / frameBytes;
        numbers.push_back((frames - baseFrames()) / EffectStep);
    }
    return numbers;
}

// Channel -1 halts every channel.
void stopEffects() { Mix_HaltChannel(-1); }

OwnWorkingDir::OwnWorkingDir(const std::string& name) {
    char buffer[4096];
    // If getcwd fails, "." stands in for the folder to return to.
    previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
    dir = scratchDir("cwd-" + name);
    // Clears what an earlier OwnWorkingDir of this name left, because scratchDir hands back the
    // same folder within a test and symlink fails on an existing path.
    std::remove((dir + "/res").c_str());
    std::remove((dir + "/save.sav").c_str());
    // The link points to the absolute project folder, so relative "res/..." paths still resolve
    // after chdir.
    if (symlink((previous + "/res").c_str(), (dir + "/res").c_str()) != 0) std::perror("symlink");
    if (chdir(dir.c_str()) != 0) std::perror("chdir");
}

OwnWorkingDir::~OwnWorkingDir() {
    if (chdir(previous.c_str()) != 0) std::perror("chdir");
}

RunningGame::RunningGame() {
    // Starting the virtual clock at 0 ms makes frame times the same on every run.
    Clock::useVirtual(0);
    game.state = Splash;
    game.running = true;
    releaseAllKeys();
    // Two updates with nothing held, so that no key from an earlier test shows up as a change in
    // the first frame.
    input.update();
    input.update();
    app.createResources();
    // This comes after createResources, so it replaces the banks that were just loaded.
    useProbeAudio();
}

void RunningGame::frame(std::initializer_list<int> held) {
    releaseAllKeys();
    for (int key : held) setKey(key, true);
    // The clock moves before the frame, so the frame sees the new time.
    Clock::advance(App::FramePeriod);
    app.frame();
}

void RunningGame::frameAt(Uint32 ms, std::initializer_list<int> held) {
    releaseAllKeys();
    for (int key : held) setKey(key, true);
    // The clock only moves forward: an earlier MS leaves it as it is, and the frame runs at the
    // current time.
    if (ms > Clock::ticks()) Clock::advance(ms - Clock::ticks());
    app.frame();
}

void RunningGame::tap(int key) {
    frame({key});
    frame();
}

}  // namespace test
