#include "objects/Sound.h"

void Sound::load(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    effects.push_back(file ? Mix_LoadWAV_RW(file, 1) : nullptr);
}

bool Sound::play(int number) {
    if (number < 0 || number >= static_cast<int>(effects.size())) return false;
    if (!effects[number]) return false;
    return Mix_PlayChannelTimed(-1, effects[number], 0, -1) != -1;
}

void Sound::freeAll() {
    for (Mix_Chunk* chunk : effects) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    effects.clear();
}
