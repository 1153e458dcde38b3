#ifndef RONDIVALE_GUI_CREDITSSCREEN_H
#define RONDIVALE_GUI_CREDITSSCREEN_H

#include "gui/Text.h"

#include <vector>

// The end credits: lines on black under a heading. Space returns to the title menu.
class CreditsScreen {
public:
    void addLine(const Text& line) { lines.push_back(line); }
    void setTitle(const Text& heading) { title = heading; }
    void update();
    void draw() const;

    int getLineCount() const { return static_cast<int>(lines.size()); }
    const Text& getLine(int index) const { return lines[index]; }
    const Text& getTitle() const { return title; }

private:
    std::vector<Text> lines;
    Text title;
};

#endif
