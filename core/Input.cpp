#include "core/Input.h"

#include <algorithm>
#include <cstring>

Input::~Input() { free(); }

bool Input::init() {
    free();
    keyState = SDL_GetKeyState(&numKeys);
    snapshotLength = std::max(numKeys, PadKeyLimit);
    keyboard = new Uint8[numKeys]();
    lastKeyboard = new Uint8[numKeys]();
    current = new Uint8[snapshotLength]();
    previous = new Uint8[snapshotLength]();
    pad = PadState();
    lastPad = PadState();
    touchPad = PadState();
    pads.open();
    return true;
}

void Input::update(PadScreen screen) { update(screen, readPads()); }

PadState Input::readPads() { return combinePads(pads.read(), touchPad); }

void Input::holdTouchPad(const PadState& touch) { touchPad = touch; }

void Input::update(PadScreen screen, const PadState& padNow) {
    if (!current) return;
    std::swap(keyboard, lastKeyboard);
    keyState = SDL_GetKeyState(nullptr);
    std::memcpy(keyboard, keyState, numKeys);
    lastPad = pad;
    pad = padNow;
    // Both frames are read with this screen's bindings: a button held while the screen changes
    // never looks like a key let go on the new screen.
    std::memset(previous, 0, snapshotLength);
    std::memset(current, 0, snapshotLength);
    std::memcpy(previous, lastKeyboard, numKeys);
    std::memcpy(current, keyboard, numKeys);
    holdPadKeys(lastPad, screen, previous, snapshotLength);
    holdPadKeys(pad, screen, current, snapshotLength);
}

// Key symbols outside the snapshot answer false rather than reading past it.
bool Input::isDown(int key) const {
    return current && key >= 0 && key < snapshotLength && current[key] != 0;
}

bool Input::wasReleased(int key) const {
    return current && key >= 0 && key < snapshotLength && previous[key] != 0 && current[key] == 0;
}

void Input::free() {
    pads.close();
    delete[] keyboard;
    delete[] lastKeyboard;
    delete[] current;
    delete[] previous;
    keyboard = nullptr;
    lastKeyboard = nullptr;
    current = nullptr;
    previous = nullptr;
    touchPad = PadState();
    numKeys = 0;
    snapshotLength = 0;
}
