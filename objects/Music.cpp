#include "objects/Music.h"

void Music::load(const std::string& path) { tracks.push_back(Mix_LoadMUS(path.c_str())); }

bool Music::play(int number) {
    if (number == current) return false;
    if (number < 0 || number >= static_cast<int>(tracks.size())) return false;
    halt();
    if (Mix_PlayMusic(tracks[number], -1) == -1) return false;
    current = number;
    return true;
}

void Music::halt() { Mix_HaltMusic(); }

void Music::freeAll() {
    Mix_HaltMusic();
    for (Mix_Music* track : tracks) {
        if (track) Mix_FreeMusic(track);
    }
    tracks.clear();
    current = -1;
}
