#ifndef RONDIVALE_OBJECTS_SOUND_H
#define RONDIVALE_OBJECTS_SOUND_H

#include <SDL/SDL_mixer.h>

#include <string>
#include <vector>

// The sound effects, addressed by their load order. A file that failed to load stays as a null
// entry and plays as silence.
class Sound {
public:
    enum Number { Select = 0, Back, Jump, Die, Bat, Bite, BoulderLand, Sting, Whirlwind, Ice };

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // An effect still on its way to a web page is opened when it is first played.
    void load(const std::string& path);
    // Starts the effect on the first free channel; false when it could not be started
    // (no free channel, an effect that failed to load, or a number outside the bank). An
    // effect on its way is waited for (core/LateFiles.h).
    bool play(int number);
    int size() const { return static_cast<int>(effects.size()); }
    // Frees every chunk (before the audio device closes).
    void freeAll();

private:
    std::vector<Mix_Chunk*> effects;
    // Beside effects, for a web page's effects opened when first played.
    std::vector<std::string> paths;
    std::vector<bool> late;  // still to be opened
};

#endif
