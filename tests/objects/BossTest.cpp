#include "ObjectKit.h"
#include "objects/Boss.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Image bossPicture() { return test::makeImage(32, 48, 0x603060ff); }

// Fills the dialog box with 35 numbered lines, indices 0 to 34, replacing whatever an earlier test
// left.
void addScript() {
    dialogBox.clear();
    for (int i = 0; i < 35; ++i) dialogBox.addLine("Line " + std::to_string(i));
}

TEST(Boss, IsPushedOnePixelPerFrameOnlyByAHeroAtItsSideWithinTheBand) {
    struct Case {
        int heroLeftOfPushEdge;  // hero x + 16 - boss x
        int heroBelowTop;        // hero y - boss y
        bool pushed;
    };
    // The band runs from the boss's top to 48 px below it, inclusive. A hero whose right edge (x +
    // 16) is short of the boss's x by even one pixel does not push.
    const Case cases[] = {
        {0, 0, true},   {0, 48, true},  {0, 49, false}, {0, -1, false},
        {-1, 0, false}, {40, 0, true},  // anywhere right of the push edge counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero at push edge + " << c.heroLeftOfPushEdge
                                        << ", " << c.heroBelowTop << " below its top");
        test::LevelBuilder builder(2000, 240);
        auto* boss = builder.add(new Boss(1000, 100, bossPicture()), true);
        Orbo* hero = kit::addHero(builder, 0, 100 + c.heroBelowTop);
        builder.finish();

        for (int frame = 1; frame <= 5; ++frame) {
            // The hero is put back against the boss's moving edge each frame, so a pushed boss
            // keeps moving.
            hero->x = boss->x - 16 + c.heroLeftOfPushEdge;
            boss->update();
            EXPECT_EQ(boss->x, 1000 + (c.pushed ? frame : 0));
            EXPECT_EQ(boss->y, 100);
        }
        EXPECT_FALSE(hero->isDead());
    }
}

TEST(Boss, FallsOncePushedPastTheLedgeAndRaisesTheLastLineBelowTheMap) {
    addScript();
    test::LevelBuilder builder(2000, 240);
    auto* boss = builder.add(new Boss(1270, 100, bossPicture()), true);
    Orbo* hero = kit::addHero(builder, 1254, 100);
    builder.finish();

    bool fell = false;
    for (int frame = 0; frame < 60; ++frame) {
        hero->x = boss->x - 16;  // the hero keeps pressing on its left side
        const int xBefore = boss->x;
        const bool wasBelowMap = boss->belowMap();
        boss->update();

        // The update that runs once the boss is already below the map is expected to show the last
        // line, 29.
        if (wasBelowMap) {
            EXPECT_EQ(dialogBox.getCurrent(), 29);
            fell = true;
            break;
        }
        EXPECT_FALSE(dialogBox.wasShown(29));
        EXPECT_EQ(dialogBox.getCurrent(), xBefore > 1280 ? 28 : 25);
        EXPECT_EQ(boss->gravity, xBefore > 1280 ? 1.0f : 0.0f);
    }
    EXPECT_TRUE(fell);
    // Pushed up to 1281, where it starts to drop out of the hero's band after one more pixel.
    EXPECT_EQ(boss->x, 1282);
    EXPECT_TRUE(dialogBox.wasShown(25));
    EXPECT_TRUE(dialogBox.wasShown(28));
    EXPECT_FALSE(hero->isDead());
}

}  // namespace
