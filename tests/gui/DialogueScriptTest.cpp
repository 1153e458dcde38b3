#include "Flow.h"
#include "Support.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {
constexpr int FloorRow = 20;       // cell row of the test level's floor
constexpr int HeroStartY = 304;    // px: standing on that floor

// The game as built at start-up, playing a map of the real list whose objects are replaced by
// a floor and a hero placed by the test, so the script sees exactly the position it is given.
class DialogueScriptTest : public ::testing::Test {
protected:
    void enterMap(int index, int heroX = 32) {
        level.loadMap(index);
        builder = std::make_unique<test::LevelBuilder>(2000, 480);
        builder->floor(FloorRow, 0, 124);
        hero = builder->add(new Orbo(heroX, HeroStartY, test::makeImage(16, 16), Image()));
        builder->finish();
        level.setPlayer(hero);
        game.state = Play;
    }
    // The script alone, with these keys held.
    void script(std::initializer_list<int> held = {}) {
        test::frameKeys(held);
        dialogBox.update();
    }
    void space() {
        script({SDLK_SPACE});
        script();
    }

    test::RunningGame run;
    std::unique_ptr<test::LevelBuilder> builder;
    Orbo* hero = nullptr;
};
}  // namespace

TEST_F(DialogueScriptTest, HintsOpenAndCloseByThemselves) {
    enterMap(0);
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 0);
    EXPECT_TRUE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);  // hints never freeze the hero
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 0);  // Space does not close a hint
    script({SDLK_RIGHT});
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_EQ(dialogBox.getCurrent(), 0);

    hero->x = 384;
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 0);
    hero->x = 385;  // the jump hint follows even though the first was hidden
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 1);
    EXPECT_TRUE(dialogBox.isVisible());
    script({SDLK_LEFT});
    EXPECT_TRUE(dialogBox.isVisible());  // only Space hides the jump hint
    script({SDLK_SPACE});
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);

    enterMap(2);
    hero->y = 64;  // high up in the cave
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 2);
    EXPECT_TRUE(dialogBox.isVisible());
    hero->y = 300;
    script();
    EXPECT_TRUE(dialogBox.isVisible());
    hero->y = 301;
    script();
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_EQ(dialogBox.getCurrent(), 2);
}

TEST_F(DialogueScriptTest, MoveHintHeldFromTheFirstFrameIsHiddenAsItOpens) {
    enterMap(0);
    script({SDLK_LEFT});
    EXPECT_EQ(dialogBox.getCurrent(), 0);
    EXPECT_TRUE(dialogBox.wasShown(0));
    EXPECT_FALSE(dialogBox.isVisible());
}

TEST_F(DialogueScriptTest, ComingHomeFreezesTheHeroUntilSpace) {
    enterMap(0);
    script();
    ASSERT_EQ(dialogBox.getCurrent(), 0);
    hero->x = 640;
    script();
    EXPECT_NE(dialogBox.getCurrent(), 3);
    hero->x = 641;
    script();  // replaces the open hint
    EXPECT_EQ(dialogBox.getCurrent(), 3);
    EXPECT_TRUE(dialogBox.isVisible());
    EXPECT_FALSE(hero->controllable);
    hero->vx = 4.0f;
    script({SDLK_SPACE});
    EXPECT_TRUE(dialogBox.isVisible());  // acts on the release only
    script();
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);
    EXPECT_EQ(hero->vx, 0.0f);
    EXPECT_EQ(dialogBox.getCurrent(), 3);

    hero->x = 1001;
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 4);
    EXPECT_FALSE(hero->controllable);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 5);
    EXPECT_TRUE(dialogBox.isVisible());
    EXPECT_FALSE(hero->controllable);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 5);
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);
    space();  // nothing more to advance
    EXPECT_EQ(dialogBox.getCurrent(), 5);
    EXPECT_FALSE(dialogBox.isVisible());
}

TEST_F(DialogueScriptTest, CaveMeetingRunsOnceAndAgainAfterLoad) {
    test::OwnWorkingDir dir("cave-meeting");
    enterMap(1);
    script();
    EXPECT_EQ(dialogBox.getCurrent(), 6);
    for (int line = 7; line <= 24; ++line) {
        space();
        EXPECT_EQ(dialogBox.getCurrent(), line);
        EXPECT_TRUE(dialogBox.isVisible());
        EXPECT_FALSE(hero->controllable) << line;
    }
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 24);
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);

    // A death rebuilds the map; the meeting does not come back.
    level.reload();
    for (int i = 0; i < 3; ++i) run.frame();
    EXPECT_EQ(dialogBox.getCurrent(), 24);
    EXPECT_FALSE(dialogBox.isVisible());

    // Loading a save made here arms it again.
    test::writeFile(SaveFileName, "1");
    game.state = Title;
    run.tap(SDLK_RIGHT);  // "Load"
    run.tap(SDLK_RETURN);
    ASSERT_EQ(game.state, Play);
    run.frame();  // the first frame of play
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_EQ(dialogBox.getCurrent(), 6);
    EXPECT_TRUE(dialogBox.isVisible());
}

TEST_F(DialogueScriptTest, TheBossLinesAdvanceAsTheirScenesSay) {
    enterMap(17);
    script();
    EXPECT_EQ(dialogBox.getCurrent(), -1);  // no scene opens by itself here

    dialogBox.show(25, true, false);  // the hero closes in on the boss
    EXPECT_FALSE(hero->controllable);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 26);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 27);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 27);
    EXPECT_FALSE(dialogBox.isVisible());
    EXPECT_TRUE(hero->controllable);

    dialogBox.show(28, true, true);  // the boss goes over the ledge
    EXPECT_TRUE(hero->controllable);
    space();
    EXPECT_EQ(dialogBox.getCurrent(), 28);
    EXPECT_FALSE(dialogBox.isVisible());

    dialogBox.show(29, true, false);  // and drops out of the level
    for (int line = 30; line <= 34; ++line) {
        space();
        EXPECT_EQ(dialogBox.getCurrent(), line);
        EXPECT_TRUE(dialogBox.isVisible());
        EXPECT_FALSE(hero->controllable);
    }
    EXPECT_EQ(game.state, Play);
}

TEST_F(DialogueScriptTest, SpaceOnTheLastLineEndsTheGame) {
    enterMap(17);
    ASSERT_EQ(music.getCurrent(), Music::Boss);
    dialogBox.show(34, true, false);
    run.frame({SDLK_SPACE});
    EXPECT_EQ(game.state, Play);
    run.frame();
    EXPECT_EQ(game.state, Credits);
    EXPECT_EQ(music.getCurrent(), Music::Theme);
    EXPECT_FALSE(level.isLoaded());
    EXPECT_EQ(level.getPlayer(), nullptr);
    EXPECT_FALSE(dialogBox.isVisible());
    run.tap(SDLK_SPACE);
    EXPECT_EQ(game.state, Title);
}
