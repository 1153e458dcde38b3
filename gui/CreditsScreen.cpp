/*
 * Leaves for the title on Space's release; draw blacks the whole clip rectangle before the text.
 */
#include "gui/CreditsScreen.h"

#include "app/Globals.h"

void CreditsScreen::update() {
    if (input.wasReleased(SDLK_SPACE)) game.state = Title;
}

void CreditsScreen::draw() const {
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 0, 0));
    for (const Text& line : lines) line.draw();
    title.draw();
}
