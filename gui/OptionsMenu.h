#ifndef RONDIVALE_GUI_OPTIONSMENU_H
#define RONDIVALE_GUI_OPTIONSMENU_H

#include "gui/Background.h"
#include "gui/Checkbox.h"
#include "gui/Slider.h"
#include "gui/Text.h"

#include <SDL/SDL.h>

#include <vector>

// The options: music volume, full screen and autosave, one row each. The selected row's
// caption is white, the others black. Up and Down move between rows when let go; Left and
// Right move the volume while held; Return flips a checkbox.
class OptionsMenu {
public:
    enum RowNumber { VolumeRow = 0, FullscreenRow, AutosaveRow };
    // How the display mode is set; SDL_SetVideoMode unless a test stands in for the display.
    using VideoModeFunction = SDL_Surface* (*)(int width, int height, int bitsPerPixel,
                                               Uint32 flags);

    // Rows are numbered sliders first, then checkboxes, each in the order added.
    void addSlider(const Text& label, const Slider& slider);
    void addCheckbox(const Text& label, const Checkbox& checkbox);
    void setBackground(const Background& picture) { background = picture; }
    void setTitle(const Text& heading) { title = heading; }
    // Highlights a row: every caption black, then this one white. A row that does not exist
    // is ignored.
    void select(int index);

    // Escape leaves for the title whichever screen opened the options, and the rest of the
    // frame's keys still act.
    void update();
    void draw() const;

    void setVideoModeFunction(VideoModeFunction function) { setVideoMode = function; }

    int getRow() const { return row; }
    int getRowCount() const { return static_cast<int>(sliders.size() + checkboxes.size()); }
    const Text& getLabel(int index) const { return labels[index]; }
    const Slider& getSlider(int index) const { return sliders[index]; }
    const Checkbox& getCheckbox(int index) const { return checkboxes[index]; }
    const Text& getTitle() const { return title; }

    static constexpr int VolumeStep = 5;  // percent of the slider's range per frame held
    static constexpr Uint32 WindowedFlags = SDL_HWSURFACE | SDL_DOUBLEBUF;     // 0x40000001
    static constexpr Uint32 FullscreenFlags = WindowedFlags | SDL_FULLSCREEN;  // 0xC0000001

private:
    // Switches between the window and full screen. When the new mode cannot be set the old
    // one is set again and the checkbox keeps its value: the game goes on as before.
    void toggleFullscreen();

    int row = 0;
    Background background;
    std::vector<Text> labels;
    std::vector<Slider> sliders;
    std::vector<Checkbox> checkboxes;
    Text title;
    VideoModeFunction setVideoMode = SDL_SetVideoMode;
};

#endif
