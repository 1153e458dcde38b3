#ifndef RONDIVALE_APP_GLOBALS_H
#define RONDIVALE_APP_GLOBALS_H

// The program-wide records. They live for the whole run and are reached directly by the parts
// of the game that need them; they are constructed in the order listed.

#include "app/Game.h"
#include "core/Input.h"
#include "gui/DialogBox.h"
#include "objects/Music.h"
#include "objects/Sound.h"
#include "world/Camera.h"
#include "world/Level.h"

#include <SDL/SDL.h>

extern Camera camera;
extern Game game;
extern Input input;
extern Level level;
extern Music music;
extern Sound sound;
extern DialogBox dialogBox;

// The display surface every draw blits to; replaced when full screen is toggled.
extern SDL_Surface* screen;
extern const SDL_Color white;
extern const SDL_Color black;
// Save after every change to the next map.
extern bool autosave;

#endif
