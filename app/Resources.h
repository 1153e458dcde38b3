#ifndef RONDIVALE_APP_RESOURCES_H
#define RONDIVALE_APP_RESOURCES_H

#include "gui/Background.h"
#include "gui/Checkbox.h"
#include "gui/CreditsScreen.h"
#include "gui/Image.h"
#include "gui/OptionsMenu.h"
#include "gui/PauseMenu.h"
#include "gui/Slider.h"
#include "gui/SplashScreen.h"
#include "gui/StoryScreen.h"
#include "gui/Text.h"
#include "gui/TitleMenu.h"
#include "objects/GameObject.h"

#include <SDL/SDL_ttf.h>

#include <memory>
#include <vector>

// Everything the game creates at start-up and keeps to the end: pictures, backgrounds, menu
// sprites, fonts, texts and the screens outside play.
class Resources {
public:
    Resources() = default;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    ~Resources();

    // Creates everything in the game's fixed order; also fills the dialogue box, registers the
    // maps and loads the music and sound banks. Called once.
    void create();
    // The update and draw of a screen other than play; a state without a screen does nothing.
    void updateScreen(int state);
    void drawScreen(int state);
    // Closes fonts and lets go of every surface (at shutdown, before SDL_ttf and SDL close).
    void release();

    // The screens, for the tests and tools that look inside; null before create.
    TitleMenu* getTitleMenu() const { return titleMenu.get(); }
    OptionsMenu* getOptionsMenu() const { return optionsMenu.get(); }
    PauseMenu* getPauseMenu() const { return pauseMenu.get(); }
    SplashScreen* getSplashScreen() const { return splashScreen.get(); }
    CreditsScreen* getCreditsScreen() const { return creditsScreen.get(); }
    StoryScreen* getStoryScreen() const { return storyScreen.get(); }

    // The pictures in the order they are loaded.
    enum Picture {
        LogoPicture = 0, ButtonPicture, PointerPicture, MistlakePicture, SponsorsPicture,
        FramePicture, Scene1Picture, Scene2Picture, CheckboxPicture, TickPicture,
        SliderPicture, ThumbPicture, DialogBoxPicture, PictureCount
    };
    static const char* const PicturePaths[PictureCount];
    enum Backdrop { SkyBackdrop = 0, CaveBackdrop, DarkSkyBackdrop, BackdropCount };
    static const char* const BackdropPaths[BackdropCount];
    const Image& getPicture(int picture) const { return pictures[picture]; }

private:
    void loadPictures();
    void openFonts();
    void makeTexts();
    void buildScreens();
    void fillDialogue();
    void registerMaps();
    void loadAudio();

    std::vector<Image> pictures;
    std::vector<Background> backdrops;

    GameObject logoSprite;
    std::vector<GameObject> buttonSprites;
    GameObject pointerSprite;

    TTF_Font* regular12 = nullptr;
    TTF_Font* bold12 = nullptr;
    TTF_Font* bold20 = nullptr;
    TTF_Font* bold32 = nullptr;

    // Button captions: New, Load, Options, Continue, Save, Quit.
    std::vector<Text> buttonLabels;
    Text optionsTitle;
    std::vector<Text> storyLines;
    std::vector<Text> optionLabels;
    std::vector<Text> creditLines;
    Text creditsTitle;

    Slider volumeSlider;
    Checkbox fullscreenCheckbox;
    Checkbox autosaveCheckbox;

    std::unique_ptr<TitleMenu> titleMenu;
    std::unique_ptr<OptionsMenu> optionsMenu;
    std::unique_ptr<PauseMenu> pauseMenu;
    std::unique_ptr<SplashScreen> splashScreen;
    std::unique_ptr<CreditsScreen> creditsScreen;
    std::unique_ptr<StoryScreen> storyScreen;
};

#endif
