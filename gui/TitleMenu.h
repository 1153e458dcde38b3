#ifndef RONDIVALE_GUI_TITLEMENU_H
#define RONDIVALE_GUI_TITLEMENU_H

#include "gui/ButtonMenu.h"

// The first menu: New, Load, Options and Quit under the game's logo.
class TitleMenu {
public:
    enum Entry { New = 0, Load, OptionsEntry, Quit };

    void addButton(const GameObject& button, const Text& label) { menu.addButton(button, label); }
    void setPointer(const GameObject& sprite) { menu.setPointer(sprite); }
    void setLogo(const GameObject& sprite) { logo = sprite; }
    void setBackground(const Background& picture) { menu.setBackground(picture); }
    void select(int index) { menu.select(index); }

    // A choice acts when Return is let go, never while it is held. "Load" starts play only
    // when the saved map could be entered; a missing or damaged save leaves the menu on screen.
    void update();
    void draw();

    const ButtonMenu& getMenu() const { return menu; }
    const GameObject& getLogo() const { return logo; }

private:
    ButtonMenu menu;
    GameObject logo;
};

#endif
