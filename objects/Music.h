#ifndef RONDIVALE_OBJECTS_MUSIC_H
#define RONDIVALE_OBJECTS_MUSIC_H

#include <SDL/SDL_mixer.h>

#include <string>
#include <vector>

// The background tracks, addressed by their load order; one loops at a time.
class Music {
public:
    enum Number { Theme = 0, Empty, Cave, Desert, Mountain, Boss };

    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // A track still on its way to a web page is opened when it is first played.
    void load(const std::string& path);
    // Does nothing for the track already current, so it may be asked for every frame.
    // Otherwise halts the music and loops the track; after a failed start the previous number
    // stays current although its music has stopped. A number outside the bank does nothing.
    // A track on its way is waited for (core/LateFiles.h).
    bool play(int number);
    void halt();
    int getCurrent() const { return current; }
    int size() const { return static_cast<int>(tracks.size()); }
    void freeAll();

private:
    std::vector<Mix_Music*> tracks;
    // Beside tracks, for a web page's tracks opened when first played.
    std::vector<std::string> paths;
    std::vector<bool> late;  // still to be opened
    int current = -1;
};

#endif
