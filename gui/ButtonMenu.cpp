/*
 * Buttons and captions live in two vectors indexed alike. select places the pointer,
 * moveWithArrows asks gridNeighbour for one step per held arrow and passes it to select, and draw
 * lays each caption out again every frame before drawing it.
 */
#include "gui/ButtonMenu.h"

#include "app/Globals.h"
#include "gui/MenuGrid.h"

#include <cstddef>

void ButtonMenu::addButton(const GameObject& button, const Text& label) {
    buttons.push_back(button);
    labels.push_back(label);
}

void ButtonMenu::select(int index) {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    selected = index;
    const GameObject& button = buttons[index];
    // Centring example: a 64 px button at x 100 and a 16 px pointer give 100 + 32 - 8 = 124.
    pointer.x = button.x + button.imageRef().getWidth() / 2 - pointer.imageRef().getWidth() / 2;
    pointer.y = button.y + button.imageRef().getHeight() + PointerGap;
}

void ButtonMenu::moveWithArrows() {
    for (int key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        if (!input.isDown(key)) continue;
        const int next = gridNeighbour(selected, key);
        // A neighbour equal to the current index means no step that way, so select is skipped.
        if (next != selected) select(next);
    }
}

void ButtonMenu::draw() {
    background.draw();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const GameObject& button = buttons[i];
        button.drawOnScreen();
        Text& label = labels[i];
        label.x = button.imageRef().getWidth() / 2 - label.getWidth() / 2 + button.x;
        label.y = button.y + LabelDrop;
        label.draw();
    }
    pointer.drawOnScreen();
}
