#include "gui/DialogBox.h"

#include "app/Globals.h"
#include "objects/Orbo.h"

namespace {
// Line numbers of the script.
constexpr int MoveHint = 0;
constexpr int JumpHint = 1;
constexpr int FallHint = 2;
constexpr int ComingHome = 3;
constexpr int EmptyVillage = 4;
constexpr int CaveMeeting = 6;
constexpr int LastLine = 34;
// Lines from here on are read by the player and closed with Space; the hints close by
// themselves.
constexpr int FirstSpokenLine = ComingHome;

// Where the triggers sit, in level pixels.
constexpr int JumpHintX = 384;
constexpr int ComingHomeX = 640;
constexpr int EmptyVillageX = 1000;
constexpr int FallHintClearY = 300;

// Maps with a scene.
constexpr int VillageMap = 0;
constexpr int FirstCaveMap = 1;
constexpr int SecondCaveMap = 2;

// Space on these lines shows the next one of the same speech; on the others it only closes.
bool continues(int line) {
    return line == EmptyVillage || (line >= 6 && line <= 23) || (line >= 25 && line <= 26) ||
           (line >= 29 && line <= 33);
}
}  // namespace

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

void DialogBox::update() {
    if (current >= FirstSpokenLine && visible && input.wasReleased(SDLK_SPACE)) {
        if (Orbo* hero = level.getPlayer()) {
            hero->controllable = true;
            hero->vx = 0.0f;
        }
        visible = false;
        if (current == LastLine) {
            // The ending: the level goes away with its hero, so nothing below finds one.
            music.play(Music::Theme);
            level.unload();
            game.state = Credits;
        } else if (continues(current)) {
            show(current + 1, true, false);
        }
    }

    // Read only now: the ending above has deleted the hero it had.
    const Orbo* hero = level.getPlayer();
    const int map = level.getCurrentMap();

    if (map == VillageMap) show(MoveHint, true, true);
    if (current == MoveHint) {
        if (input.isDown(SDLK_LEFT) || input.isDown(SDLK_RIGHT)) visible = false;
        if (current == MoveHint && hero && hero->x > JumpHintX) show(JumpHint, true, true);
    }
    if (current == JumpHint && visible && input.isDown(SDLK_SPACE)) visible = false;
    if (map == VillageMap && hero && hero->x > ComingHomeX) show(ComingHome, true, false);
    if (map == VillageMap && hero && hero->x > EmptyVillageX) show(EmptyVillage, true, false);
    if (map == FirstCaveMap) show(CaveMeeting, true, false);
    if (map == SecondCaveMap) show(FallHint, true, true);
    if (current == FallHint && hero && hero->y > FallHintClearY) visible = false;
}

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
