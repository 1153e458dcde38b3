/*
 * Reads each frame's keys for the options screen: it moves the highlighted row, changes music
 * volume through SDL_mixer, switches the display mode or flips autosave. Captions, sliders and
 * checkboxes are parallel lists, and select uses the row number as a caption index. That index
 * matches the row numbering only when every slider is added before any checkbox.
 */
#include "gui/OptionsMenu.h"

#include "app/Globals.h"

#include <SDL/SDL_mixer.h>

namespace {
constexpr int ScreenWidth = 320;   // px
constexpr int ScreenHeight = 240;  // px
constexpr int ScreenDepth = 32;    // bits per pixel
}  // namespace

void OptionsMenu::addSlider(const Text& label, const Slider& slider) {
    labels.push_back(label);
    sliders.push_back(slider);
}

void OptionsMenu::addCheckbox(const Text& label, const Checkbox& checkbox) {
    labels.push_back(label);
    checkboxes.push_back(checkbox);
}

void OptionsMenu::select(int index) {
    if (index < 0 || index >= getRowCount()) return;
    row = index;
    for (Text& label : labels) label.setColor(black);
    if (index < static_cast<int>(labels.size())) labels[index].setColor(white);
}

void OptionsMenu::toggleFullscreen() {
    // The first checkbox is the full-screen box, and its state names the current mode. Update
    // calls this only when that box exists.
    Checkbox& fullscreen = checkboxes[0];
    const Uint32 previous = fullscreen.checked ? FullscreenFlags : WindowedFlags;
    const Uint32 wanted = fullscreen.checked ? WindowedFlags : FullscreenFlags;
    // The box flips only when the new mode was really set, so it keeps showing the mode in use.
    if (SDL_Surface* changed = setVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, wanted)) {
        screen = changed;
        fullscreen.checked = !fullscreen.checked;
        return;
    }
    // SDL may have closed the old mode while trying the new one; asking for it again gives the
    // display surface back (in SDL 1.2 the same surface record). Should even that fail, the old
    // pointer is all there is to keep.
    if (SDL_Surface* restored = setVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, previous))
        screen = restored;
}

void OptionsMenu::update() {
    if (input.wasReleased(SDLK_ESCAPE)) {
        sound.play(Sound::Back);
        game.state = Title;
    }
    // Rows move on release, one per key press, and stop at the first and last row.
    if (input.wasReleased(SDLK_UP) && row > 0) select(row - 1);
    if (input.wasReleased(SDLK_DOWN) && row < getRowCount() - 1) select(row + 1);
    // Volume uses isDown, so holding the key moves it every frame: on a slider with maximum 200,
    // each frame moves it by 5 x 2 = 10.
    if (row == VolumeRow && !sliders.empty()) {
        Slider& volume = sliders[0];
        if (input.isDown(SDLK_LEFT)) {
            volume.decrease(VolumeStep);
            Mix_VolumeMusic(volume.getValue());
        }
        if (input.isDown(SDLK_RIGHT)) {
            volume.increase(VolumeStep);
            Mix_VolumeMusic(volume.getValue());
        }
    }
    // Escape does not return early, so a Return let go in the same frame still acts on the
    // selected row.
    if (row == FullscreenRow && checkboxes.size() > 0 && input.wasReleased(SDLK_RETURN))
        toggleFullscreen();
    if (row == AutosaveRow && checkboxes.size() > 1 && input.wasReleased(SDLK_RETURN)) {
        Checkbox& save = checkboxes[1];
        save.checked = !save.checked;
        // The checkbox and the autosave setting are flipped together, so both always agree.
        autosave = save.checked;
    }
}

void OptionsMenu::draw() const {
    background.draw();
    for (const Text& label : labels) label.draw();
    for (const Slider& slider : sliders) slider.draw();
    for (const Checkbox& checkbox : checkboxes) checkbox.draw();
    title.draw();
}
