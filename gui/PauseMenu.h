#ifndef RONDIVALE_GUI_PAUSEMENU_H
#define RONDIVALE_GUI_PAUSEMENU_H

#include "gui/ButtonMenu.h"

// The menu over a game in progress: Continue, Save, Options and Quit.
class PauseMenu {
public:
    enum Entry { Continue = 0, SaveEntry, OptionsEntry, Quit };

    void addButton(const GameObject& button, const Text& label) { menu.addButton(button, label); }
    void setPointer(const GameObject& sprite) { menu.setPointer(sprite); }
    void setBackground(const Background& picture) { menu.setBackground(picture); }
    void select(int index) { menu.select(index); }

    // "Quit" goes to the title keeping the level loaded; Escape abandons the game: the level
    // is unloaded and the theme plays again.
    void update();
    void draw() { menu.draw(); }

    const ButtonMenu& getMenu() const { return menu; }

private:
    ButtonMenu menu;
};

#endif
