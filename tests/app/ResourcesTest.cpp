/*
 * Tests the game's resources and words, mostly through the shared globals (game.state, level,
 * dialogBox, music, sound) that App and test::RunningGame fill. The first case loads from an empty
 * resource tree and expects one failure line per missing file, in loading order, after which every
 * screen must still run frames. The next cases pin the title and pause menu layouts, the story
 * pages and credits lines, and the order of the registered map paths. The GameWords cases check
 * the script against the dialogue box, who speaks each line within its scene, and whether each
 * text fits its box or screen when measured with the real 12-point fonts.
 */
#include "Flow.h"
#include "Support.h"
#include "app/GameWords.h"
#include "app/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {
// Only the room values bound the checks below; the X values appear only in failure messages, to
// show where a too-wide line starts.
constexpr int DialogueTextX = 26;   // px
constexpr int DialogueRoom = 268;   // px from the text's left edge to 10 px inside the box
constexpr int StoryTextX = 16;      // px
constexpr int StoryRoom = 288;      // px: the screen less 16 px on each side

// Deleter for FontHandle, so a font is closed even when an ASSERT leaves the test early.
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

// Only the width is wanted; the height TTF_SizeText also reports is dropped.
int measure(TTF_Font* font, const char* text) {
    int w = 0;
    int h = 0;
    TTF_SizeText(font, text, &w, &h);
    return w;
}

// getline drops each line end, so text ending in a newline yields no trailing empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(Resources, MissingFilesAreReportedInLoadingOrderAndTheGameStillRuns) {
    test::OwnWorkingDir dir("empty-tree");
    // std::remove followed by mkdir -p leaves res as an existing directory with nothing in it;
    // mkdir -p also succeeds if res is already there.
    std::remove("res");
    ASSERT_EQ(std::system("mkdir -p res"), 0);  // a resource tree with nothing in it
    // The loop at the end advances this clock by one App::FramePeriod before each app.frame().
    Clock::useVirtual(0);
    App app;
    // Only createResources runs while stdout is captured, so printed holds just its failure lines.
    CaptureStdout();
    app.createResources();
    const std::vector<std::string> printed = linesOf(GetCapturedStdout());

    // Each printed line must begin with "Failed to load <path> because "; the reason after that is
    // not checked.
    const char* const expected[] = {
        "res/sprites/gui/logo.png",    "res/sprites/gui/button2.png",  "res/sprites/gui/pointer.png",
        "res/logos/mistlake.png",      "res/logos/sponsors.png",       "res/foregrounds/frame.png",
        "res/backgrounds/scene1.png",  "res/backgrounds/scene2.png",   "res/sprites/gui/checkbox.png",
        "res/sprites/gui/tick.png",    "res/sprites/gui/slider.png",   "res/sprites/gui/thumb.png",
        "res/sprites/gui/dialog_box.png", "res/backgrounds/sky.png",   "res/backgrounds/cave.png",
        "res/backgrounds/dark_sky.png",
    };
    // Equal counts mean no file is reported twice and none is left out.
    ASSERT_EQ(printed.size(), std::size(expected));
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string prefix = std::string("Failed to load ") + expected[i] + " because ";
        EXPECT_EQ(printed[i].compare(0, prefix.size(), prefix), 0) << printed[i];
    }
    // These counts hold even though no file was found.
    EXPECT_EQ(dialogBox.getLineCount(), 35);
    EXPECT_EQ(level.getMapCount(), 18);
    EXPECT_EQ(music.size(), 6);
    EXPECT_EQ(sound.size(), 10);

    // Every screen still updates and draws with nothing to show.
    for (int state : {Splash, Title, Options, Story, Pause, Credits}) {
        game.state = state;
        for (int i = 0; i < 3; ++i) {
            Clock::advance(App::FramePeriod);
            EXPECT_TRUE(app.frame());
        }
    }
}

TEST(Resources, MenusHoldTheirEntriesAtTheirPlaces) {
    test::RunningGame run;
    Resources& res = *run.app.getResources();
    // A 2 x 2 grid: entries 0 and 1 on the row at y 90, entries 2 and 3 at y 164, in columns at x
    // 32 and 160.
    const int xs[] = {32, 160, 32, 160};
    const int ys[] = {90, 90, 164, 164};
    const char* const titleWords[] = {"New", "Load", "Options", "Quit"};
    const char* const pauseWords[] = {"Continue", "Save", "Options", "Quit"};
    const ButtonMenu& title = res.getTitleMenu()->getMenu();
    const ButtonMenu& pause = res.getPauseMenu()->getMenu();
    for (const ButtonMenu* menu : {&title, &pause}) {
        ASSERT_EQ(menu->getButtonCount(), 4);
        EXPECT_EQ(menu->getSelected(), 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menu->getButton(i).x, xs[i]);
            EXPECT_EQ(menu->getButton(i).y, ys[i]);
            // Comparing surfaces checks that every button shows the one ButtonPicture.
            EXPECT_EQ(menu->getButton(i).imageRef().getSurface(),
                      res.getPicture(Resources::ButtonPicture).getSurface());
            EXPECT_EQ(menu->getLabel(i).getColor().r, 0);
        }
        // Under "New" / "Continue" from the first frame.
        EXPECT_EQ(menu->getPointer().y, 90 + res.getPicture(Resources::ButtonPicture).getHeight() + 16);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(title.getLabel(i).getText(), titleWords[i]);
        EXPECT_EQ(pause.getLabel(i).getText(), pauseWords[i]);
    }
    EXPECT_EQ(res.getTitleMenu()->getLogo().x, 16);
    EXPECT_EQ(res.getTitleMenu()->getLogo().y, 24);
    EXPECT_FALSE(res.getTitleMenu()->getLogo().imageRef().isEmpty());
}

TEST(Resources, StoryAndCreditsHoldTheirLines) {
    test::RunningGame run;
    Resources& res = *run.app.getResources();
    const StoryScreen& story = *res.getStoryScreen();
    // Page p shows StoryLines[2p] over StoryLines[2p + 1], at y 192 and 208.
    ASSERT_EQ(story.getPageCount(), 5);
    EXPECT_EQ(story.getFirstLine(0).getText(), "Zivozazizaz and Vevevozarid have lived");
    for (int page = 0; page < 5; ++page) {
        const Text& first = story.getFirstLine(page);
        const Text& second = story.getSecondLine(page);
        EXPECT_EQ(first.getText(), StoryLines[2 * page]);
        EXPECT_EQ(second.getText(), StoryLines[2 * page + 1]);
        EXPECT_EQ(first.x, 16);
        EXPECT_EQ(first.y, 192);
        EXPECT_EQ(second.x, 16);
        EXPECT_EQ(second.y, 208);
        EXPECT_EQ(first.getColor().r, 255);
        EXPECT_FALSE(first.getText().empty()) << page;
        // Pages 3 and 5 have a blank second line.
        EXPECT_EQ(second.getText().empty(), page == 2 || page == 4) << page;
        // The first page shows scene 1, every later page scene 2.
        const Resources::Picture picture = page == 0 ? Resources::Scene1Picture : Resources::Scene2Picture;
        EXPECT_EQ(story.getPicture(page).getSurface(), res.getPicture(picture).getSurface()) << page;
    }

    const CreditsScreen& credits = *res.getCreditsScreen();
    struct Expected {
        // For a name only the position, colour and a non-empty text are checked, not the words.
        const char* role;  // null for a name
        int x, y;
    };
    const Expected lines[] = {{"Programmer", 105, 80}, {nullptr, 120, 96},  {"Graphics", 120, 108},
                              {nullptr, 120, 124},     {nullptr, 120, 140}, {"Music and sounds", 90, 156},
                              {nullptr, 120, 172}};
    ASSERT_EQ(credits.getLineCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const Text& line = credits.getLine(i);
        if (lines[i].role) {
            EXPECT_EQ(line.getText(), lines[i].role);
        }
        EXPECT_FALSE(line.getText().empty());
        EXPECT_EQ(line.x, lines[i].x) << i;
        EXPECT_EQ(line.y, lines[i].y) << i;
        EXPECT_EQ(line.getColor().r, 255) << i;
        EXPECT_GT(line.getWidth(), 0) << i;
    }
    EXPECT_EQ(credits.getTitle().getText(), "Credits");
    EXPECT_EQ(credits.getTitle().x, 90);
    EXPECT_EQ(credits.getTitle().y, 16);
}

TEST(Resources, MapsAreRegisteredInTheirOrder) {
    test::RunningGame run;
    const char* const names[] = {"village", "cave1",     "cave2",     "cave3",     "cave4",
                                 "cave5",   "cave6",     "desert1",   "desert2",   "desert3",
                                 "desert4", "desert5",   "mountain1", "mountain2", "mountain3",
                                 "mountain4", "mountain5", "vevevozarid"};
    // The map index is the position in this list; each path is res/maps/<name>.map.
    ASSERT_EQ(level.getMapCount(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(level.getMapPath(i), std::string("res/maps/") + names[i] + ".map");
}

TEST(GameWords, ScriptScenesOpenWithTheirFixedLines) {
    struct Fixed {
        int index;
        const char* text;
    };
    // These are the first lines of the scenes that start at the indexes in the next test.
    const Fixed fixed[] = {
        {0, "Control Orbo with the arrow keys."}, {1, "You can jump with the space key."},
        {2, "Big heights may cause fall damage."}, {3, "Orbo: It's going to be nice to come home."},
        {4, "Orbo: What has happened?"},          {6, "Ziz: Orbo! Is it really you?"},
        {25, "Hey, what are you doing? Stop it!"}, {28, "WOOOAAAAH!"},
        {29, "Thank you for the help."},
    };
    test::RunningGame run;
    ASSERT_EQ(dialogBox.getLineCount(), 35);
    for (const Fixed& f : fixed) EXPECT_EQ(dialogBox.getLine(f.index).getText(), f.text);
    // Beyond the fixed lines, the box holds every ScriptLines entry in the same order.
    for (int i = 0; i < 35; ++i) EXPECT_EQ(dialogBox.getLine(i).getText(), ScriptLines[i]);
}

TEST(GameWords, EveryLineHasTheSpeakerOfItsScene) {
    // The scene each line belongs to starts at these lines; within a scene a line without a
    // name continues the previous speaker.
    const std::set<int> sceneStarts = {0, 1, 2, 3, 4, 6, 25, 28, 29};
    const char* const speakers[35] = {
        "",     "",     "",     "Orbo",   "Orbo",   "Orbo",   "Ziz",    "Orbo", "Orbo",
        "Vireri", "Vireri", "Vireri", "Vuru", "Vuru", "Orbo", "Orbo", "Ziz",  "Orbo",
        "Orbo", "Vuda", "Vuda", "Vuda", "Vuda", "Vuda", "Vuda", "",     "",     "",
        "",     "",     "",     "",     "",     "",     "",
    };
    // Carried from line to line so an unnamed line keeps the previous speaker.
    std::string speaker;
    for (int i = 0; i < 35; ++i) {
        const std::string line = ScriptLines[i];
        // Cleared before parsing, so an unnamed first line of a scene has no speaker.
        if (sceneStarts.count(i)) speaker.clear();
        const std::size_t colon = line.find(": ");
        // The first space must come after the colon: "Orbo: What has happened?" has its colon at 4
        // and first space at 5, so it names Orbo, while a colon after several words names no one.
        const bool named = colon != std::string::npos && colon > 0 &&
                           line.find(' ') > colon;  // one word, then a colon
        if (named) speaker = line.substr(0, colon);
        EXPECT_EQ(speaker, speakers[i]) << i << ": " << line;
    }
}

TEST(GameWords, DialogueFitsTheBoxAndTheStoryFitsTheScreen) {
    // Both fonts are opened at 12 points, the size the checks here assume.
    FontHandle regular(TTF_OpenFont(test::fontFile(false).c_str(), 12));
    FontHandle bold(TTF_OpenFont(test::fontFile(true).c_str(), 12));
    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    // Dialogue is measured in the regular font, story lines in bold.
    for (const char* line : ScriptLines)
        EXPECT_LE(measure(regular.get(), line), DialogueRoom) << DialogueTextX << ": " << line;
    for (const char* line : StoryLines)
        EXPECT_LE(measure(bold.get(), line), StoryRoom) << StoryTextX << ": " << line;
    // A role is measured in bold and a name in regular; its right edge, x plus width, must stay
    // within 304 px, 16 px short of the 320 px screen.
    for (const CreditLine& line : CreditLines)
        EXPECT_LE(line.x + measure(line.role ? bold.get() : regular.get(), line.text), 320 - 16)
            << line.text;
}
