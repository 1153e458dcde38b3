/*
 * Steps through the splash pictures on Return or on the timer, starts the theme at the logo
 * picture, and hands over to the title after the last one.
 */
#include "gui/SplashScreen.h"

#include "app/Globals.h"

#include <SDL/SDL_mixer.h>

namespace {
constexpr int ScreenWidth = 320;   // px
constexpr int ScreenHeight = 240;  // px
}  // namespace

SplashScreen::SplashScreen() { timer.start(); }

void SplashScreen::update() {
    if (input.wasReleased(SDLK_RETURN)) ++index;
    // The marks are absolute: with interval 2000, picture 1 leaves once more than 4000 ms have
    // passed, however early picture 0 was skipped. Both increments can happen in one frame.
    if (timer.elapsed() > interval * (index + 1)) ++index;
    if (index == ThemePicture && Mix_PlayingMusic() == 0) music.play(Music::Theme);
    if (index >= static_cast<int>(images.size())) {
        game.state = Title;
        timer.stop();
    }
}

void SplashScreen::draw() const {
    SDL_FillRect(screen, &screen->clip_rect, SDL_MapRGB(screen->format, 0, 0, 0));
    // Past the last picture only the black fill is drawn.
    if (index < 0 || index >= static_cast<int>(images.size())) return;
    const Image& image = images[index];
    blitToScreen(image.getSurface(), nullptr, ScreenWidth / 2 - image.getWidth() / 2,
                 ScreenHeight / 2 - image.getHeight() / 2);
}
