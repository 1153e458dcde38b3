/*
 * Handles the title menu's released keys: Return acts on the selected entry, Escape stops the game
 * loop, and the arrows then move the selection.
 */
#include "gui/TitleMenu.h"

#include "app/Globals.h"
#include "world/SaveFile.h"

void TitleMenu::update() {
    if (input.wasReleased(SDLK_RETURN)) {
        sound.play(Sound::Select);
        switch (menu.getSelected()) {
            case New:
                music.play(Music::Theme);
                game.state = Story;
                // Clearing the shown lines lets a new game show every dialogue line again.
                dialogBox.clearShown();
                break;
            case Load:
                // The shown flags are cleared only once the save has really been entered,
                // so a refused save changes nothing at all.
                if (fileExists(SaveFileName) && loadGame() && level.isLoaded()) {
                    dialogBox.clearShown();
                    game.state = Play;
                }
                break;
            case OptionsEntry:
                game.state = Options;
                break;
            case Quit:
                game.running = false;
                break;
            default:
                break;
        }
    }
    if (input.wasReleased(SDLK_ESCAPE)) {
        sound.play(Sound::Back);
        game.running = false;
    }
    menu.moveWithArrows();
}

void TitleMenu::draw() {
    menu.draw();
    // The logo is drawn after the menu, so it lies over the menu's background.
    logo.drawOnScreen();
}
