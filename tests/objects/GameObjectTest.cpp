#include "Support.h"
#include "objects/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
GameObject box(int x, int y, int w = 16, int h = 16) {
    return GameObject(x, y, test::makeImage(w, h));
}
}  // namespace

TEST(GameObject, OverlapShrinksTheArgumentsBox) {
    struct Case {
        int moverX, moverY, otherX, otherY;
        bool overlaps;
    };
    const Case cases[] = {
        {0, 0, 16, 0, false},   // edge to edge
        {1, 0, 16, 0, true},    // one pixel in
        {0, 0, -14, 0, true},   // 0 < -14 + 16 - 1
        {0, 0, -15, 0, false},  // the argument's right edge is shrunk
        {0, 0, 0, -14, true},
        {0, 0, 0, -15, false},  // and its bottom
        {0, 0, 0, 16, false},
        {0, 0, 0, 15, true},
    };
    for (const Case& c : cases) {
        GameObject mover = box(c.moverX, c.moverY);
        GameObject other = box(c.otherX, c.otherY);
        EXPECT_EQ(mover.overlaps(other), c.overlaps) << c.otherX << "," << c.otherY;
    }
}

TEST(GameObject, ContainsPointStrictlyInside) {
    GameObject b = box(32, 32);
    EXPECT_FALSE(b.containsPoint(32, 40));
    EXPECT_TRUE(b.containsPoint(33, 40));
    EXPECT_FALSE(b.containsPoint(48, 40));
    EXPECT_TRUE(b.containsPoint(47, 47));
    EXPECT_FALSE(b.containsPoint(40, 48));
}

TEST(GameObject, IsFreeIsHalfOpen) {
    test::LevelBuilder builder(320, 240);
    builder.block(4, 4);  // (64, 64)
    GameObject asker = box(0, 0);
    EXPECT_FALSE(asker.isFree(64, 64));
    EXPECT_FALSE(asker.isFree(79, 79));
    EXPECT_TRUE(asker.isFree(80, 70));
    EXPECT_TRUE(asker.isFree(70, 80));
    EXPECT_TRUE(asker.isFree(63, 70));
    level.unload();
    EXPECT_TRUE(asker.isFree(64, 64));  // no solids at all
}

TEST(GameObject, BelowMapMoreThanSixteenPixelsUnderTheBottom) {
    test::LevelBuilder builder(320, 240);
    EXPECT_FALSE(box(0, 256).belowMap());
    EXPECT_TRUE(box(0, 257).belowMap());
}

TEST(GameObject, CollidePushesAlongTheSmallerPenetration) {
    struct Case {
        const char* what;
        int moverX, moverY, tileX, tileY;
        int endX, endY;
        bool vxZeroed, vyZeroed;
    };
    const Case cases[] = {
        {"sunk 3 px into a floor", 100, 99, 96, 112, 100, 96, false, true},
        {"2 px into a wall from the left, 10 px down", 82, 102, 96, 96, 80, 102, true, false},
        {"equal penetration resolves vertically", 93, 93, 96, 96, 93, 80, false, true},
        {"2 px into a wall from the right", 110, 100, 96, 96, 112, 100, true, false},
        {"a horizontal tie loses to a smaller vertical push", 96, 104, 96, 96, 96, 112, false, true},
    };
    for (const Case& c : cases) {
        test::LevelBuilder builder(640, 480);
        builder.add(new GameObject(c.tileX, c.tileY, test::makeImage(16, 16)), true);
        GameObject mover = box(c.moverX, c.moverY);
        mover.vx = 3.0f;
        mover.vy = 5.0f;
        mover.collide();
        EXPECT_EQ(mover.x, c.endX) << c.what;
        EXPECT_EQ(mover.y, c.endY) << c.what;
        EXPECT_EQ(mover.vx == 0.0f, c.vxZeroed) << c.what;
        EXPECT_EQ(mover.vy == 0.0f, c.vyZeroed) << c.what;
    }
}

TEST(GameObject, CollideWalksEveryTouchedSolidAgain) {
    // A mover sunk into a floor of two tiles is lifted once, by the first tile it touched;
    // the second walk finds both clear.
    test::LevelBuilder builder(640, 480);
    builder.floor(10, 5, 6);  // tiles at x 80 and 96, y 160
    GameObject mover = box(88, 150);
    mover.vy = 7.0f;
    mover.collide();
    EXPECT_EQ(mover.y, 144);
    EXPECT_EQ(mover.x, 88);
    EXPECT_EQ(mover.vy, 0.0f);
}

TEST(GameObject, DefaultUpdateTruncatesTowardZero) {
    struct Case {
        float vx;
        int x0, x1;
    };
    const Case cases[] = {{0.5f, 10, 10}, {-0.5f, 10, 9}, {4.0f, 10, 14}, {-4.0f, 10, 6},
                          {1.9f, 0, 1},   {-1.9f, 0, -1}};
    for (const Case& c : cases) {
        GameObject o = box(c.x0, 0);
        o.vx = c.vx;
        o.update();
        EXPECT_EQ(o.x, c.x1) << c.vx;
        EXPECT_EQ(o.getPrevX(), c.x0);
    }
    GameObject falling = box(0, 0);
    falling.gravity = 1.0f;
    int expected = 0;
    for (int frame = 1; frame <= 11; ++frame) {
        falling.update();
        expected += frame;
        EXPECT_EQ(falling.y, expected);  // gravity joins vy before the move
    }
}

TEST(VisualObject, AnimatesAlongTheStripAndWraps) {
    VisualObject strip(0, 0, test::makeImage(160, 16), 16);
    std::vector<int> seen;
    for (int i = 0; i < 11; ++i) {
        strip.animate();
        seen.push_back(strip.frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));

    VisualObject uneven(0, 0, test::makeImage(240, 16), 32);  // the partial eighth frame never shows
    int highest = 0;
    for (int i = 0; i < 20; ++i) {
        uneven.animate();
        highest = std::max(highest, uneven.frame);
    }
    EXPECT_EQ(highest, 6);

    VisualObject single(0, 0, test::makeImage(32, 16));  // frame width = picture width
    single.animated = true;
    single.animate();
    EXPECT_EQ(single.frame, 0);
}

TEST(VisualObject, FrameWidthIgnoresNonPositiveValues) {
    VisualObject o(0, 0, test::makeImage(64, 16), 16);
    o.setFrameWidth(0);
    o.setFrameWidth(-5);
    EXPECT_EQ(o.getFrameWidth(), 16);
    o.setFrameWidth(32);
    EXPECT_EQ(o.getFrameWidth(), 32);
}

TEST(VisualObject, DrawsTheCurrentFrameThroughTheCamera) {
    test::LevelBuilder builder(1000, 240);
    // A strip whose second frame is the only red one.
    Image strip = test::makeImage(32, 16, 0x0000ffff);
    SDL_Rect second = {16, 0, 16, 16};
    SDL_FillRect(strip.getSurface(), &second, SDL_MapRGBA(strip.getSurface()->format, 255, 0, 0, 255));
    GameObject target(220, 100, test::makeImage(16, 16));
    camera.setTarget(&target);
    camera.update();  // x = 220 - 152 = 68
    EXPECT_EQ(camera.getView().x, 68);
    VisualObject o(100, 50, strip, 16);
    o.frame = 1;
    test::clearScreen();
    o.draw();
    EXPECT_EQ(test::pixelAt(32, 50), 0xff0000u);  // 100 - 68
    EXPECT_EQ(test::pixelAt(47, 65), 0xff0000u);
    EXPECT_EQ(test::pixelAt(48, 50), 0u);  // only one frame wide
    o.visible = false;
    test::clearScreen();
    o.draw();
    EXPECT_EQ(test::pixelAt(32, 50), 0u);
    camera.setTarget(nullptr);
}

TEST(GameObject, AFallOutOfTheLevelStopsFarBelowIt) {
    test::LevelBuilder builder(320, 240);
    GameObject falling = box(0, 200);
    falling.gravity = 1.0f;
    // Over an hour of frames: without the stop the position would overflow.
    for (int frame = 0; frame < 150000; ++frame) falling.update();
    EXPECT_TRUE(falling.belowMap());
    EXPECT_GT(falling.y, 240 + 10000);
    EXPECT_LE(falling.y, 240 + 32767 - 240);  // never drawn wrapped round onto the screen
}

// The level skips an object exactly when its blit would be clipped to nothing: the frame's
// place on the screen, in SDL's 16-bit coordinates, is compared with the view.
TEST(VisualObject, ShowsInTheViewExactlyWhenItsBlitReachesTheScreen) {
    struct Case {
        const char* what;
        int screenX, screenY;  // the object's position less the view's
        bool visible, shows;
    };
    const Case cases[] = {
        {"wholly left of the view", -16, 100, true, false},
        {"one column in from the left", -15, 100, true, true},
        {"one column in from the right", 319, 100, true, true},
        {"wholly right of the view", 320, 100, true, false},
        {"wholly above", 100, -16, true, false},
        {"one row in from the top", 100, -15, true, true},
        {"one row in from the bottom", 100, 239, true, true},
        {"wholly below", 100, 240, true, false},
        {"invisible in the middle", 100, 100, false, false},
        {"so far right that the 16-bit position wraps onto the screen", 65536 + 10, 100, true, true},
        {"so far right that the 16-bit position wraps to the left", 32768, 100, true, false},
    };
    SDL_Rect view;
    view.x = 1000;
    view.y = 50;
    view.w = 320;
    view.h = 240;
    const Image strip = test::makeImage(64, 16);
    for (const Case& c : cases) {
        GameObject o(view.x + c.screenX, view.y + c.screenY, strip, 16);
        o.frame = 3;  // the strip's last frame: the part drawn is 16 px wide wherever it sits
        o.visible = c.visible;
        EXPECT_EQ(o.showsIn(view), c.shows) << c.what;
    }
}
