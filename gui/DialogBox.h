#ifndef RONDIVALE_GUI_DIALOGBOX_H
#define RONDIVALE_GUI_DIALOGBOX_H

#include "gui/Image.h"
#include "gui/Text.h"

#include <string>
#include <vector>

// The box at the top of the screen that shows one line of the script at a time. It remembers
// which lines were shown in this game, so every scene plays once until the flags are cleared.
class DialogBox {
public:
    void setImage(const Image& image) { box = image; }
    void addLine(const std::string& line);
    void clearShown();
    // Shows a line not shown before; without keepControl the hero stops obeying the keys
    // while it is read. A line already shown, or outside the script, changes nothing.
    void show(int index, bool visible, bool keepControl);
    // The script, once per frame of play after the level's update: Space closes a spoken line
    // (giving the hero back control) and opens the next line of the same speech; the hero's
    // position and the map entered open the scenes. Without a hero only the map triggers act.
    // Space on the last line ends the game: the theme, no level, the credits.
    void update();
    void draw() const;
    // Drops the lines and the box picture (at shutdown, while SDL_ttf is still open).
    void clear();

    int getCurrent() const { return current; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }
    int getLineCount() const { return static_cast<int>(lines.size()); }
    bool wasShown(int index) const { return shown[index]; }
    const Text& getLine(int index) const { return lines[index]; }
    const Image& getBox() const { return box; }

    static constexpr int Top = 16;    // px from the top of the screen
    static constexpr int LineX = 26;  // px
    static constexpr int LineY = 32;  // px

private:
    int current = -1;
    Image box;
    std::vector<Text> lines;
    std::vector<bool> shown;
    bool visible = false;
};

#endif
