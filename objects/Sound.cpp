/*
 * Keeps paths, late flags and chunks in parallel vectors indexed by load order; a late effect is
 * opened on its first play, and a null chunk plays nothing.
 */
#include "objects/Sound.h"

#include "core/LateFiles.h"

namespace {
Mix_Chunk* open(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 has the mixer close the file stream once it has read it.
    return file ? Mix_LoadWAV_RW(file, 1) : nullptr;
}
}  // namespace

void Sound::load(const std::string& path) {
    paths.push_back(path);
    late.push_back(lateFiles::coming(path));
    effects.push_back(late.back() ? nullptr : open(path));
}

bool Sound::play(int number) {
    if (number < 0 || number >= static_cast<int>(effects.size())) return false;
    if (late[number]) {
        late[number] = false;
        lateFiles::waitFor(paths[number]);
        effects[number] = open(paths[number]);
    }
    if (!effects[number]) return false;
    // Channel -1 takes any free channel; 0 extra loops plays it once, and -1 sets no time limit.
    return Mix_PlayChannelTimed(-1, effects[number], 0, -1) != -1;
}

void Sound::freeAll() {
    for (Mix_Chunk* chunk : effects) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    effects.clear();
    paths.clear();
    late.clear();
}
