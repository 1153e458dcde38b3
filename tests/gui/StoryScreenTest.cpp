#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Pixels that are neither of the two picture colours, inside and outside a band of rows.
int textPixelsInRows(int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Uint32 p = test::pixelAt(x, y);
            if (p != 0xff0000u && p != 0x00ff00u) ++count;
        }
    }
    return count;
}
}  // namespace

TEST(StoryScreen, FrameCoversThePictureAndABlankSecondLineShowsNothing) {
    std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(test::fontFile(true).c_str(), 12));
    ASSERT_TRUE(font);
    StoryScreen story;
    story.setForeground(test::makeImage(320, 20, 0x00ff00ff));
    story.addPage(test::makeImage(320, 240, 0xff0000ff), Text(16, 192, "First line", font.get(), white),
                  Text(16, 208, "", font.get(), white));
    story.draw();
    EXPECT_EQ(test::pixelAt(0, 0), 0x00ff00u);    // the frame over the picture
    EXPECT_EQ(test::pixelAt(0, 100), 0xff0000u);  // the picture where the frame is not
    EXPECT_GT(textPixelsInRows(192, 207), 20);    // the first line
    EXPECT_EQ(textPixelsInRows(208, 240), 0);     // no second line
    EXPECT_EQ(textPixelsInRows(0, 192), 0);
}

TEST(StoryScreen, SpaceTurnsThePagesAndTheLastEntersTheFirstMap) {
    test::RunningGame run;
    game.state = Story;
    const StoryScreen& story = *run.app.getResources()->getStoryScreen();
    for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_RIGHT}) run.tap(key);
    EXPECT_EQ(story.getPage(), 0);
    for (int page = 1; page < 5; ++page) {
        run.frame({SDLK_SPACE});
        EXPECT_EQ(story.getPage(), page - 1);  // not while held
        run.frame();
        EXPECT_EQ(story.getPage(), page);
        EXPECT_EQ(game.state, Story);
    }
    EXPECT_FALSE(level.isLoaded());
    run.tap(SDLK_SPACE);
    EXPECT_EQ(game.state, Play);
    EXPECT_TRUE(level.isLoaded());
    EXPECT_EQ(level.getCurrentMap(), 0);
    EXPECT_EQ(story.getPage(), 0);  // a second new game starts from the first page
}
