/*
 * Keeps paths, late flags and opened tracks in parallel vectors indexed by load order; a late
 * track is opened on its first play, then the music is halted and the track looped.
 */
#include "objects/Music.h"

#include "core/LateFiles.h"

void Music::load(const std::string& path) {
    paths.push_back(path);
    late.push_back(lateFiles::coming(path));
    tracks.push_back(late.back() ? nullptr : Mix_LoadMUS(path.c_str()));
}

bool Music::play(int number) {
    // Asked for every frame, so the current track returns here without restarting.
    if (number == current) return false;
    if (number < 0 || number >= static_cast<int>(tracks.size())) return false;
    if (late[number]) {
        late[number] = false;
        lateFiles::waitFor(paths[number]);
        tracks[number] = Mix_LoadMUS(paths[number].c_str());
    }
    halt();
    // A loop count of -1 repeats the track until halted.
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
    paths.clear();
    late.clear();
    current = -1;
}
