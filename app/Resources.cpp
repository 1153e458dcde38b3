/*
 * Loads and owns every picture, backdrop, font, text, widget and screen object of the menus and
 * other screens outside play. It also hands the maps, dialogue lines, music and effects to the
 * global level, dialogBox, music and sound. create runs its steps in a fixed order: pictures come
 * first because sprites, widgets, screens, dialogue and maps are set up from them, then fonts
 * before texts, and texts before screens. updateScreen and drawScreen dispatch on the game state
 * to the matching screen. release tears everything down, users before the fonts and pictures they
 * were made from, and the destructor runs it as well.
 */
#include "app/Resources.h"

#include "app/GameWords.h"
#include "app/Globals.h"

namespace {
constexpr int SplashInterval = 3000;  // ms per logo
// StartVolume is 100 of 128, which is about 78% of full volume.
constexpr int StartVolume = 100;      // on SDL_mixer's 0..128 music volume scale
constexpr int MaxVolume = 128;
constexpr int StoryPages = 5;

// Positions on the 320x240 screen, px.
constexpr int LogoX = 16, LogoY = 24;
// These are the four button slots: two columns at x 32 and 160 and two rows at y 90 and 164. Slot
// i takes ButtonXs[i] and ButtonYs[i].
constexpr int ButtonXs[] = {32, 160, 32, 160};
constexpr int ButtonYs[] = {90, 90, 164, 164};
constexpr int OptionsTitleX = 96, OptionsTitleY = 16;
constexpr int OptionLabelX = 16;
constexpr int OptionLabelYs[] = {94, 140, 180};
constexpr int WidgetX = 100;
constexpr int WidgetYs[] = {100, 140, 180};
constexpr int StoryLineX = 16, StoryFirstY = 192, StorySecondY = 208;
constexpr int CreditsTitleX = 90, CreditsTitleY = 16;

// These values index buttonLabels, which makeTexts fills in CaptionWords order, so the enum and
// CaptionWords must list the captions in the same order.
enum Caption { NewCaption = 0, LoadCaption, OptionsCaption, ContinueCaption, SaveCaption,
               QuitCaption };
const char* const CaptionWords[] = {"New", "Load", "Options", "Continue", "Save", "Quit"};
const char* const OptionWords[] = {"Volume", "Fullscreen", "Autosave"};

struct MapEntry {
    const char* path;
    Resources::Backdrop backdrop;
};
// There are eighteen entries, handed to level.addMap in this order, so a map's index in the level
// is its place here; the village is index 0.
const MapEntry Maps[] = {
    {"res/maps/village.map", Resources::SkyBackdrop},
    {"res/maps/cave1.map", Resources::CaveBackdrop},
    {"res/maps/cave2.map", Resources::CaveBackdrop},
    {"res/maps/cave3.map", Resources::CaveBackdrop},
    {"res/maps/cave4.map", Resources::CaveBackdrop},
    {"res/maps/cave5.map", Resources::CaveBackdrop},
    {"res/maps/cave6.map", Resources::CaveBackdrop},
    {"res/maps/desert1.map", Resources::SkyBackdrop},
    {"res/maps/desert2.map", Resources::SkyBackdrop},
    {"res/maps/desert3.map", Resources::SkyBackdrop},
    {"res/maps/desert4.map", Resources::SkyBackdrop},
    {"res/maps/desert5.map", Resources::SkyBackdrop},
    {"res/maps/mountain1.map", Resources::SkyBackdrop},
    {"res/maps/mountain2.map", Resources::SkyBackdrop},
    {"res/maps/mountain3.map", Resources::SkyBackdrop},
    {"res/maps/mountain4.map", Resources::SkyBackdrop},
    {"res/maps/mountain5.map", Resources::SkyBackdrop},
    {"res/maps/vevevozarid.map", Resources::DarkSkyBackdrop},
};

// In the order of the banks' numbers.
const char* const TrackPaths[] = {
    "res/music/theme.ogg", "res/music/empty.ogg",    "res/music/cave.ogg",
    "res/music/desert.ogg", "res/music/mountain.ogg", "res/music/boss.ogg",
};
const char* const EffectPaths[] = {
    "res/sounds/select.ogg", "res/sounds/back.ogg",       "res/sounds/jump.wav",
    "res/sounds/die.ogg",    "res/sounds/bat.ogg",        "res/sounds/bite.ogg",
    "res/sounds/boulder.ogg", "res/sounds/sting.ogg",     "res/sounds/whirlwind2.ogg",
    "res/sounds/ice.ogg",
};
}  // namespace

// Indexed by the picture enum (LogoPicture, ButtonPicture and the rest): loadPictures fills
// pictures in this order, so the list must follow that enum, and PictureCount fixes its length.
const char* const Resources::PicturePaths[PictureCount] = {
    "res/sprites/gui/logo.png",     "res/sprites/gui/button2.png", "res/sprites/gui/pointer.png",
    "res/logos/mistlake.png",       "res/logos/sponsors.png",      "res/foregrounds/frame.png",
    "res/backgrounds/scene1.png",   "res/backgrounds/scene2.png",  "res/sprites/gui/checkbox.png",
    "res/sprites/gui/tick.png",     "res/sprites/gui/slider.png",  "res/sprites/gui/thumb.png",
    "res/sprites/gui/dialog_box.png",
};

const char* const Resources::BackdropPaths[BackdropCount] = {
    "res/backgrounds/sky.png", "res/backgrounds/cave.png", "res/backgrounds/dark_sky.png"};

// Because the destructor also releases, a Resources destroyed without an explicit release still
// closes its fonts. release leaves every member empty, so a second call finds nothing left to
// free.
Resources::~Resources() { release(); }

void Resources::create() {
    loadPictures();
    openFonts();
    makeTexts();
    buildScreens();
    fillDialogue();
    registerMaps();
    loadAudio();
}

void Resources::loadPictures() {
    // pictures and backdrops are filled in array order, which makes the enum values valid indices
    // into them.
    for (const char* path : PicturePaths) pictures.emplace_back(path);
    for (const char* path : BackdropPaths) backdrops.emplace_back(path);

    logoSprite = GameObject(LogoX, LogoY, pictures[LogoPicture]);
    // There are four sprites, one per button slot, and both the title menu and the pause menu take
    // slots 0 to 3 from here.
    for (int i = 0; i < 4; ++i)
        buttonSprites.emplace_back(ButtonXs[i], ButtonYs[i], pictures[ButtonPicture]);
    pointerSprite = GameObject(0, 0, pictures[PointerPicture]);
}

void Resources::openFonts() {
    // A font that fails to open stays null; nothing here checks for it, and release skips null
    // fonts.
    regular12 = TTF_OpenFont("res/fonts/verdana.ttf", 12);
    bold12 = TTF_OpenFont("res/fonts/verdanab.ttf", 12);
    bold20 = TTF_OpenFont("res/fonts/verdanab.ttf", 20);
    bold32 = TTF_OpenFont("res/fonts/verdanab.ttf", 32);
}

void Resources::makeTexts() {
    // Labels start at 0,0. Because the loop follows CaptionWords, buttonLabels[QuitCaption] is the
    // text "Quit".
    for (const char* word : CaptionWords) buttonLabels.emplace_back(0, 0, word, bold20, black);
    optionsTitle = Text(OptionsTitleX, OptionsTitleY, "Options", bold32, black);
    for (int i = 0; i < static_cast<int>(StoryLines.size()); ++i) {
        storyLines.emplace_back(StoryLineX, i % 2 == 0 ? StoryFirstY : StorySecondY,
                                StoryLines[i], bold12, white);
    }
    for (int i = 0; i < 3; ++i)
        optionLabels.emplace_back(OptionLabelX, OptionLabelYs[i], OptionWords[i], bold12, white);
    for (const CreditLine& line : CreditLines)
        creditLines.emplace_back(line.x, line.y, line.text, line.role ? bold12 : regular12, white);
    creditsTitle = Text(CreditsTitleX, CreditsTitleY, "Credits", bold32, white);
}

void Resources::buildScreens() {
    const Background& sky = backdrops[SkyBackdrop];

    titleMenu = std::make_unique<TitleMenu>();
    // The title menu shows New, Load, Options and Quit in slots 0 to 3: New lands at (32, 90) and
    // Quit at (160, 164).
    const int titleCaptions[] = {NewCaption, LoadCaption, OptionsCaption, QuitCaption};
    for (int i = 0; i < 4; ++i) titleMenu->addButton(buttonSprites[i], buttonLabels[titleCaptions[i]]);
    titleMenu->setPointer(pointerSprite);
    titleMenu->setLogo(logoSprite);
    titleMenu->setBackground(sky);
    titleMenu->select(0);

    // Volume starts at 100 of 128, the fullscreen box starts unticked, and the autosave box starts
    // ticked.
    volumeSlider = Slider(WidgetX, WidgetYs[0], StartVolume, MaxVolume);
    volumeSlider.setImages(pictures[SliderPicture], pictures[ThumbPicture]);
    fullscreenCheckbox = Checkbox(WidgetX, WidgetYs[1], false);
    fullscreenCheckbox.setImages(pictures[CheckboxPicture], pictures[TickPicture]);
    autosaveCheckbox = Checkbox(WidgetX, WidgetYs[2], true);
    autosaveCheckbox.setImages(pictures[CheckboxPicture], pictures[TickPicture]);

    optionsMenu = std::make_unique<OptionsMenu>();
    optionsMenu->addSlider(optionLabels[0], volumeSlider);
    optionsMenu->addCheckbox(optionLabels[1], fullscreenCheckbox);
    optionsMenu->addCheckbox(optionLabels[2], autosaveCheckbox);
    optionsMenu->setBackground(sky);
    optionsMenu->select(0);
    optionsMenu->setTitle(optionsTitle);

    pauseMenu = std::make_unique<PauseMenu>();
    // The pause menu reuses the same four sprites and the Options and Quit labels, with Continue
    // and Save in the first two slots.
    const int pauseCaptions[] = {ContinueCaption, SaveCaption, OptionsCaption, QuitCaption};
    for (int i = 0; i < 4; ++i) pauseMenu->addButton(buttonSprites[i], buttonLabels[pauseCaptions[i]]);
    pauseMenu->setPointer(pointerSprite);
    pauseMenu->setBackground(sky);
    pauseMenu->select(0);

    // Its clock starts now: the rest of the loading counts against the first logo.
    splashScreen = std::make_unique<SplashScreen>();
    splashScreen->setInterval(SplashInterval);
    splashScreen->addImage(pictures[MistlakePicture]);
    splashScreen->addImage(pictures[SponsorsPicture]);
    splashScreen->addImage(pictures[LogoPicture]);

    creditsScreen = std::make_unique<CreditsScreen>();
    for (const Text& line : creditLines) creditsScreen->addLine(line);
    creditsScreen->setTitle(creditsTitle);

    storyScreen = std::make_unique<StoryScreen>();
    storyScreen->setForeground(pictures[FramePicture]);
    for (int page = 0; page < StoryPages; ++page) {
        // Only page 0 shows the first scene picture; pages 1 to 4 share the second.
        const Image& picture = pictures[page == 0 ? Scene1Picture : Scene2Picture];
        storyScreen->addPage(picture, storyLines[2 * page], storyLines[2 * page + 1]);
    }
}

void Resources::fillDialogue() {
    dialogBox.setImage(pictures[DialogBoxPicture]);
    // Lines go to the global dialog box in ScriptLines index order.
    for (const char* line : ScriptLines) dialogBox.addLine(line);
}

void Resources::registerMaps() {
    // The i-th entry of Maps is added i-th, with the backdrop that entry names.
    for (const MapEntry& map : Maps) level.addMap(map.path, backdrops[map.backdrop]);
}

void Resources::loadAudio() {
    // Tracks go to music in TrackPaths order, the order of the banks' numbers, and then every
    // effect goes to sound in EffectPaths order.
    for (const char* path : TrackPaths) music.load(path);
    for (const char* path : EffectPaths) sound.load(path);
}

void Resources::updateScreen(int state) {
    // buildScreens creates titleMenu before the other screens, so a null titleMenu means nothing
    // has been built yet, or everything was released, and nothing is updated or drawn.
    if (!titleMenu) return;
    switch (state) {
        case Splash: splashScreen->update(); break;
        case Title: titleMenu->update(); break;
        case Options: optionsMenu->update(); break;
        case Story: storyScreen->update(); break;
        case Pause: pauseMenu->update(); break;
        case Credits: creditsScreen->update(); break;
        // Play has no case here: App updates and draws play through level and dialogBox, not
        // through this class.
        default: break;
    }
}

void Resources::drawScreen(int state) {
    if (!titleMenu) return;
    switch (state) {
        case Splash: splashScreen->draw(); break;
        case Title: titleMenu->draw(); break;
        case Options: optionsMenu->draw(); break;
        case Story: storyScreen->draw(); break;
        case Pause: pauseMenu->draw(); break;
        case Credits: creditsScreen->draw(); break;
        default: break;
    }
}

void Resources::release() {
    // Texts point at the fonts, so every holder of a text goes first.
    titleMenu.reset();
    optionsMenu.reset();
    pauseMenu.reset();
    splashScreen.reset();
    creditsScreen.reset();
    storyScreen.reset();
    buttonLabels.clear();
    optionsTitle = Text();
    storyLines.clear();
    optionLabels.clear();
    creditLines.clear();
    creditsTitle = Text();
    // Fonts close only after every text and screen that uses them has gone. Each pointer is then
    // set to null, so a second release skips it.
    for (TTF_Font** font : {&regular12, &bold12, &bold20, &bold32}) {
        if (*font) TTF_CloseFont(*font);
        *font = nullptr;
    }
    // Widgets and sprites are cleared before pictures and backdrops, which they were set up from.
    volumeSlider = Slider();
    fullscreenCheckbox = Checkbox();
    autosaveCheckbox = Checkbox();
    logoSprite = GameObject();
    buttonSprites.clear();
    pointerSprite = GameObject();
    pictures.clear();
    backdrops.clear();
}
