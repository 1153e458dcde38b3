/*
 * Turns the frame's released keys into pause-menu actions on the game state, then lets the button
 * menu follow the arrows.
 */
#include "gui/PauseMenu.h"

#include "app/Globals.h"
#include "core/PadMap.h"
#include "world/SaveFile.h"

void PauseMenu::update() {
    // A pad's Start or B: back to play, as "Continue" would, whichever entry is selected.
    if (input.wasReleased(KeyResume)) {
        sound.play(Sound::Select);
        game.state = Play;
        return;
    }
    if (input.wasReleased(SDLK_RETURN)) {
        sound.play(Sound::Select);
        switch (menu.getSelected()) {
            case Continue:
                game.state = Play;
                break;
            case SaveEntry:
                saveGame();
                break;
            case OptionsEntry:
                game.state = Options;
                break;
            case Quit:
                game.state = Title;
                break;
            default:
                break;
        }
    }
    // Escape is checked after Return without returning, so when both are let go together Escape's
    // unload and title state win.
    if (input.wasReleased(SDLK_ESCAPE)) {
        music.play(Music::Theme);
        sound.play(Sound::Back);
        level.unload();
        game.state = Title;
    }
    // Arrows are read last, so Return acted on the entry selected before this frame's move.
    menu.moveWithArrows();
}
