#ifndef RONDIVALE_GUI_STORYSCREEN_H
#define RONDIVALE_GUI_STORYSCREEN_H

#include "gui/Image.h"
#include "gui/Text.h"

#include <vector>

// The intro: illustrated pages of two lines each under a common frame. Space turns the page;
// on the last page it enters the first map and rewinds the story for the next new game.
class StoryScreen {
public:
    void setForeground(const Image& frame) { foreground = frame; }
    void addPage(const Image& picture, const Text& first, const Text& second);
    void update();
    void draw() const;

    int getPage() const { return page; }
    int getPageCount() const { return static_cast<int>(pictures.size()); }
    const Text& getFirstLine(int index) const { return firstLines[index]; }
    const Text& getSecondLine(int index) const { return secondLines[index]; }
    const Image& getPicture(int index) const { return pictures[index]; }

private:
    int page = 0;
    Image foreground;
    std::vector<Image> pictures;
    std::vector<Text> firstLines;
    std::vector<Text> secondLines;
};

#endif
