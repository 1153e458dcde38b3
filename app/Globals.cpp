#include "app/Globals.h"

// Defined in one place so that their construction order is the order written here.
Camera camera;
Game game;
Input input;
Level level;
Music music;
Sound sound;
DialogBox dialogBox;

SDL_Surface* screen = nullptr;
const SDL_Color white = {255, 255, 255, 0};
const SDL_Color black = {0, 0, 0, 0};
bool autosave = true;
