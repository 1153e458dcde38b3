#include "ObjectKit.h"
#include "objects/Crack.h"

#include <gtest/gtest.h>

namespace {

Image ice() { return test::makeImage(16, 16, 0xa0e0ffff); }
Image breakingStrip(int frames) { return test::makeImage(16 * frames, 16, 0x80c0ffff); }

TEST(Crack, IsTriggeredOnlyByAFootPointStrictlyInside) {
    struct Case {
        int dx, dy;  // hero position relative to the crack at (64, 80)
        bool triggers;
    };
    const Case cases[] = {
        {0, -16, true},    // left foot on the left edge: the right foot (x + 15) does it
        {-14, -16, true},  // right foot one pixel inside
        {-15, -16, false}, // right foot on the left edge
        {15, -16, true},   // left foot one pixel short of the right edge
        {16, -16, false},
        {0, -17, false},   // feet on the top edge
        {0, -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero at crack + (" << c.dx << ", " << c.dy << ")");
        test::LevelBuilder builder(320, 240);
        const Image strip = breakingStrip(9);
        auto* crack = builder.add(new Crack(64, 80, ice(), strip), true);
        kit::addHero(builder, 64 + c.dx, 80 + c.dy);
        builder.finish();

        crack->update();
        EXPECT_EQ(crack->getImage().getSurface() == strip.getSurface(), c.triggers);
        EXPECT_EQ(crack->frame, c.triggers ? 1 : 0);
    }
}

TEST(Crack, BreaksOverEightFramesThenFallsStillSolid) {
    test::LevelBuilder builder(320, 240);
    auto* crack = builder.add(new Crack(64, 80, ice(), breakingStrip(9)), true);
    Orbo* hero = kit::addHero(builder, 64, 64);
    builder.finish();

    const int frames[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8};
    const int ys[] = {80, 80, 80, 80, 80, 80, 80, 80, 81, 83, 86, 90};
    for (int f = 0; f < 12; ++f) {
        crack->update();
        hero->x = 500;  // stepping off does not stop it
        EXPECT_EQ(crack->frame, frames[f]) << "update " << f + 1;
        EXPECT_EQ(crack->y, ys[f]) << "update " << f + 1;
    }
    EXPECT_FALSE(crack->isFree(70, 91));
}

TEST(Crack, WithFewerThanNineFramesNeverFalls) {
    test::LevelBuilder builder(320, 240);
    auto* crack = builder.add(new Crack(64, 80, ice(), breakingStrip(8)), true);
    kit::addHero(builder, 64, 64);
    builder.finish();

    for (int f = 0; f < 40; ++f) {
        crack->update();
        ASSERT_EQ(crack->frame, (f + 1) % 8);
        ASSERT_EQ(crack->y, 80);
    }
}

}  // namespace
