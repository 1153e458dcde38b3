/*
 * Implements the kit helpers. loadMarkedSounds writes ten silent WAV files whose lengths differ
 * and loads them into the sound bank. It then plays each one to record the chunk length the mixer
 * reports, against the effect's number. playing later looks up the length of each active channel
 * in that map, so it only gives meaningful counts after loadMarkedSounds has run. The random
 * helpers search for a seed whose first rand() draws meet given conditions, reading each draw the
 * way the game's randomIntFrom does.
 */
#include "ObjectKit.h"

#include "core/Random.h"

#include <SDL/SDL_mixer.h>

#include <cstdlib>
#include <map>
#include <string>

namespace kit {

namespace {
// Ten effects, four seconds each, so each one is still playing when a test checks.
constexpr int EffectCount = 10;
constexpr int EffectSeconds = 4;  // long enough to outlast any test's frames
// The bank hides its chunks, so each effect is recognised by its length in bytes as it plays.
std::map<Uint32, int> numberByLength;

// Writes a 44-byte header, then silence. The RIFF size is 36 + dataBytes: "WAVE" (4), the fmt
// chunk header (8), its 16-byte body, and the data chunk header (8). The format is 16-bit PCM, so
// the byte rate is frequency × channels × 2, e.g. 22050 × 2 × 2 = 88200, and the block size is
// channels × 2.
void writeSilentWav(const std::string& path, int frequency, int channels, Uint32 dataBytes) {
    std::string out = "RIFF";
    // Writes the value little-endian, lowest byte first, as the RIFF format requires.
    auto put32 = [&out](Uint32 v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&out](Uint16 v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(static_cast<Uint16>(channels));
    put32(static_cast<Uint32>(frequency));
    put32(static_cast<Uint32>(frequency * channels * 2));
    put16(static_cast<Uint16>(channels * 2));
    put16(16);
    out += "data";
    put32(dataBytes);
    out.append(dataBytes, '\0');
    test::writeFile(path, out);
}
}  // namespace

Orbo* addHero(test::LevelBuilder& builder, int x, int y) {
    // The two pictures are made once, on the first call, and shared by every hero added
    // afterwards.
    static Image body = test::makeImage(HeroSize, HeroSize, 0x2080ffff);
    static Image dead = test::makeImage(HeroSize, HeroSize, 0x404040ff);
    Orbo* hero = builder.add(new Orbo(x, y, body, dead));
    level.setPlayer(hero);
    return hero;
}

// Saves the hero's velocities and gravity, then sets vx to the distance and runs only the base
// GameObject update, which records the previous x and adds vx. The distance is a whole number, so
// truncation leaves x exactly at `to`: from 80 to 100 uses vx 20.
void moveHero(Orbo& hero, int from, int to) {
    hero.x = from;
    const float vx = hero.vx, vy = hero.vy, gravity = hero.gravity;
    hero.vx = static_cast<float>(to - from);
    hero.vy = 0.0f;
    hero.gravity = 0.0f;
    hero.GameObject::update();
    hero.vx = vx;
    hero.vy = vy;
    hero.gravity = gravity;
}

void loadMarkedSounds() {
    // The device the tests open; the lengths are learnt below in any case.
    const int frequency = 22050, channels = 2;
    const std::string dir = test::scratchDir("effects");
    sound.freeAll();
    for (int i = 0; i < EffectCount; ++i) {
        const Uint32 frameBytes = static_cast<Uint32>(channels * 2);
        // Effect 0 is 22050 × 4 frames of 4 bytes, 352800 bytes; each later effect adds 64 frames,
        // 256 bytes. Every length is therefore distinct.
        const Uint32 bytes = (static_cast<Uint32>(frequency * EffectSeconds) + 64u * i) * frameBytes;
        const std::string path = dir + "/effect" + std::to_string(i) + ".wav";
        writeSilentWav(path, frequency, channels, bytes);
        sound.load(path);
    }
    // Learn each chunk's length as the mixer holds it, in case it converted the data.
    numberByLength.clear();
    for (int i = 0; i < EffectCount; ++i) {
        // Halting all channels first leaves effect i as the only sound playing, so the lengths
        // found belong to it.
        Mix_HaltChannel(-1);
        sound.play(i);
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_Playing(ch) && Mix_GetChunk(ch)) numberByLength[Mix_GetChunk(ch)->alen] = i;
        }
    }
    Mix_HaltChannel(-1);
}

int playing(int number) {
    int count = 0;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        // Channels that are idle or have no chunk are skipped, and lengths not in the map count
        // for no effect.
        if (!Mix_Playing(ch) || !Mix_GetChunk(ch)) continue;
        auto found = numberByLength.find(Mix_GetChunk(ch)->alen);
        if (found != numberByLength.end() && found->second == number) ++count;
    }
    return count;
}

int playingAny() { return Mix_Playing(-1); }

unsigned seedFor(const std::vector<std::function<bool(int)>>& draws) {
    // Tries seeds 1, 2, 3, … until one works. Each seed is checked draw by draw and rejected at
    // the first failed condition. The generator is left advanced past the draws that were checked,
    // so callers seed it again with the result.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        bool all = true;
        for (const auto& condition : draws) {
            if (!condition(std::rand() & 32767)) {
                all = false;
                break;
            }
        }
        if (all) return seed;
    }
}

std::function<bool(int)> drawIs(int lo, int hi, int value) {
    // Passing the raw draw through randomIntFrom makes the condition match the value randomInt(lo,
    // hi) would return from that draw.
    return [=](int r) { return randomIntFrom(r, lo, hi) == value; };
}

std::function<bool(int)> drawIsNot(int lo, int hi, int value) {
    return [=](int r) { return randomIntFrom(r, lo, hi) != value; };
}

int nextDraw() { return std::rand() & 32767; }

// Reseeds and takes n + 1 draws, so n = 0 gives the first draw. The generator is left n + 1 draws
// into that seed's sequence.
int drawFromSeed(unsigned seed, int n) {
    std::srand(seed);
    int r = 0;
    for (int i = 0; i <= n; ++i) r = std::rand() & 32767;
    return r;
}

}  // namespace kit
