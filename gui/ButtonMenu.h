#ifndef RONDIVALE_GUI_BUTTONMENU_H
#define RONDIVALE_GUI_BUTTONMENU_H

#include "gui/Background.h"
#include "gui/Text.h"
#include "objects/GameObject.h"

#include <vector>

// The part that the title and pause menus share: four captioned buttons on a 2 by 2 grid over
// a tiled background, and a pointer under the selected one. Buttons, pointer and captions are
// drawn in screen pixels; the level's camera does not move them.
class ButtonMenu {
public:
    // The button and its caption share an index, in the order they are added.
    void addButton(const GameObject& button, const Text& label);
    void setPointer(const GameObject& sprite) { pointer = sprite; }
    void setBackground(const Background& picture) { background = picture; }
    // Moves the selection and centres the pointer under that button, 16 px below its bottom
    // edge. An index that is no button is ignored.
    void select(int index);
    // Every held arrow key moves the selection one step on the grid, in the order Left,
    // Right, Up, Down, so two keys held together can move it twice in one frame.
    void moveWithArrows();
    // Background, each button with its caption centred on it 3 px below its top edge, then
    // the pointer. The captions are placed here, so they sit at (0, 0) until first drawn.
    void draw();

    int getSelected() const { return selected; }
    int getButtonCount() const { return static_cast<int>(buttons.size()); }
    const GameObject& getButton(int index) const { return buttons[index]; }
    const Text& getLabel(int index) const { return labels[index]; }
    const GameObject& getPointer() const { return pointer; }

    static constexpr int PointerGap = 16;  // px between a button's bottom edge and the pointer
    static constexpr int LabelDrop = 3;    // px from a button's top edge to its caption

private:
    int selected = 0;
    GameObject pointer;
    Background background;
    std::vector<GameObject> buttons;
    std::vector<Text> labels;
};

#endif
