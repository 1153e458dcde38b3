#include "core/Input.h"

#include <cstring>

Input::~Input() { free(); }

bool Input::init() {
    free();
    keyState = SDL_GetKeyState(&numKeys);
    current = new Uint8[numKeys]();
    previous = new Uint8[numKeys]();
    return true;
}

void Input::update() {
    if (!current) return;
    std::memcpy(previous, current, numKeys);
    keyState = SDL_GetKeyState(nullptr);
    std::memcpy(current, keyState, numKeys);
}

// Key symbols outside the snapshot answer false rather than reading past it.
bool Input::isDown(int key) const {
    return current && key >= 0 && key < numKeys && current[key] != 0;
}

bool Input::wasReleased(int key) const {
    return current && key >= 0 && key < numKeys && previous[key] != 0 && current[key] == 0;
}

void Input::free() {
    delete[] current;
    delete[] previous;
    current = nullptr;
    previous = nullptr;
    numKeys = 0;
}
