/*
 * Checks where the camera puts its 320×240 view: centred on the target's whole picture and clamped
 * to the level, kept in place when the target is lost with the map, sent back to the corner by
 * reset, and placed within an App frame before the hero moves.
 */
#include "Support.h"
#include "app/App.h"
#include "objects/Orbo.h"

#include <gtest/gtest.h>

TEST(Camera, CentresTheTargetInsideTheLevel) {
    struct Case {
        const char* what;
        int levelW, levelH, targetW, targetH, x, y;
        int viewX, viewY;
    };
    // View x is target x + (target width − 320) / 2, and y likewise with 240, clamped to 0..level
    // size − view size. When the level is smaller than the view, the upper bound wins, so 240 −
    // 320 gives −80. Centred case: 500 + (16 − 320) / 2 = 348 and 300 + (16 − 240) / 2 = 188.
    const Case cases[] = {
        {"clamped at the top-left", 640, 480, 16, 16, 100, 50, 0, 0},
        {"clamped at the bottom-right", 640, 480, 16, 16, 600, 400, 320, 240},
        {"centred", 2000, 1000, 16, 16, 500, 300, 348, 188},
        {"17 px wide truncates toward zero", 2000, 1000, 17, 16, 500, 300, 349, 188},
        {"narrow level shows against the right edge", 240, 480, 16, 16, 100, 300, -80, 188},
        {"short level sits against the bottom", 640, 200, 16, 16, 300, 100, 148, -40},
    };
    for (const Case& c : cases) {
        test::LevelBuilder builder(c.levelW, c.levelH);
        GameObject target(c.x, c.y, test::makeImage(c.targetW, c.targetH));
        camera.setTarget(&target);
        camera.update();
        EXPECT_EQ(camera.getView().x, c.viewX) << c.what;
        EXPECT_EQ(camera.getView().y, c.viewY) << c.what;
        EXPECT_EQ(camera.getView().w, 320);
        EXPECT_EQ(camera.getView().h, 240);
        // The target is a local of this iteration, so the camera lets go of it before it goes out
        // of scope.
        camera.setTarget(nullptr);
    }
}

TEST(Camera, UsesTheWholePictureNotTheFrame) {
    test::LevelBuilder builder(4000, 240);
    GameObject strip(1000, 0, test::makeImage(64, 16), 16);
    camera.setTarget(&strip);
    camera.update();
    // A 4000 px level needs no clamp, so this is 1000 + (64 − 320) / 2 = 872, using the 64 px
    // picture and not the 16 passed to the constructor.
    EXPECT_EQ(camera.getView().x, 1000 + (64 - 320) / 2);
    camera.setTarget(nullptr);
}

TEST(Camera, WithoutTargetStaysAndResetReturnsToTheCorner) {
    test::LevelBuilder builder(2000, 1000);
    GameObject target(900, 600, test::makeImage(16, 16));
    camera.setTarget(&target);
    camera.update();
    level.unload();  // the target goes with the map
    EXPECT_EQ(camera.getTarget(), nullptr);
    camera.update();
    // The view keeps 900 + (16 − 320) / 2 = 748 from before the unload rather than falling back to
    // 0.
    EXPECT_NE(camera.getView().x, 0);
    camera.reset();
    EXPECT_EQ(camera.getView().x, 0);
    EXPECT_EQ(camera.getView().y, 0);
}

// The view is placed from where the hero stood before the frame's movement, and only then do
// the objects move: a hero walking right is drawn one step (4 px) right of the view's centre.
TEST(Camera, APlayFrameDrawsTheWalkingHeroOneStepAheadOfTheViewsCentre) {
    constexpr Uint32 HeroColour = 0xff0000;
    test::LevelBuilder builder(1280, 240);
    builder.floor(13, 0, 79);
    builder.floor(14, 0, 79);
    auto* hero = builder.add(new Orbo(600, 192, test::makeImage(16, 16, 0xff0000ff),
                                      test::makeImage(16, 16, 0x808080ff)));
    level.setPlayer(hero);
    builder.finish();
    game.state = Play;
    App app;
    test::frameKeys({SDLK_RIGHT});
    app.updateScreen();
    test::clearScreen();
    app.drawScreen();
    ASSERT_EQ(hero->x, 604);
    int leftmost = -1;
    for (int x = 0; x < Camera::ScreenWidth && leftmost < 0; ++x)
        if (test::pixelAt(x, 200) == HeroColour) leftmost = x;
    EXPECT_EQ(leftmost, (Camera::ScreenWidth - 16) / 2 + 4);
    game.state = Splash;
    test::releaseAllKeys();
}
