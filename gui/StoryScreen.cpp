/*
 * Turns story pages on a released Space and starts play on the first map after the last page.
 */
#include "gui/StoryScreen.h"

#include "app/Globals.h"

void StoryScreen::addPage(const Image& picture, const Text& first, const Text& second) {
    pictures.push_back(picture);
    firstLines.push_back(first);
    secondLines.push_back(second);
}

void StoryScreen::update() {
    if (!input.wasReleased(SDLK_SPACE)) return;
    // With no pages the bound is -1, so the first Space goes straight to loading the map.
    if (page < getPageCount() - 1) {
        ++page;
        return;
    }
    level.loadMap(0);
    // Play never starts without a map (only possible if no maps were registered).
    if (!level.isLoaded()) return;
    game.state = Play;
    // The story rewinds only after a successful load, so a failed load leaves the last page up.
    page = 0;
}

void StoryScreen::draw() const {
    if (page < 0 || page >= getPageCount()) return;
    blitToScreen(pictures[page].getSurface(), nullptr, 0, 0);
    blitToScreen(foreground.getSurface(), nullptr, 0, 0);
    firstLines[page].draw();
    secondLines[page].draw();
}
