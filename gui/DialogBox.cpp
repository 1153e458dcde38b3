#include "gui/DialogBox.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

void DialogBox::addLine(const std::string& line) {
    lines.emplace_back(LineX, LineY, line);
    shown.push_back(false);
}

void DialogBox::clearShown() { shown.assign(shown.size(), false); }

void DialogBox::show(int index, bool visibleNow, bool keepControl) {
    if (index < 0 || index >= static_cast<int>(lines.size()) || shown[index]) return;
    current = index;
    shown[index] = true;
    visible = visibleNow;
    Orbo* hero = level.getPlayer();
    if (!keepControl && hero) hero->controllable = false;
}

void DialogBox::update() {}

void DialogBox::draw() const {
    if (!visible || current < 0 || current >= static_cast<int>(lines.size())) return;
    blitToScreen(box.getSurface(), nullptr, 320 / 2 - box.getWidth() / 2, Top);
    lines[current].draw();
}

void DialogBox::clear() {
    lines.clear();
    shown.clear();
    box = Image();
    current = -1;
    visible = false;
}
