#include "WorldKit.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int Cell = 16;         // px
constexpr int MapCount = 18;
constexpr int FrameBudget = 200;  // far more than the walk to the exit takes

// A hand-made map played headlessly: the hero walks right along a floor to an exit, and the
// game moves on to the next map and saves it before another frame is played.
TEST(Playthrough, TheHeroWalksToTheExitAndTheNextMapIsEnteredAndSaved) {
    worldkit::ScratchCwd cwd("playthrough");
    worldkit::registerMaps(MapCount);
    worldkit::writeMap(worldkit::mapPath(0), {
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ",
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ",
        "00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 19 00 00 ",
        "02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 ",
    });
    worldkit::writeMap(worldkit::mapPath(1), {
        "06 00 00 00 00 00 00 00 00 06 ",
        "06 00 00 01 00 00 00 00 00 06 ",
        "06 06 06 06 06 06 06 06 06 06 ",
    });
    autosave = true;
    level.loadMap(0);
    ASSERT_NE(level.getPlayer(), nullptr);
    const Orbo* startHero = level.getPlayer();
    EXPECT_EQ(startHero->x, Cell);

    int frames = 0;
    int lastX = startHero->x;
    while (level.getCurrentMap() == 0 && frames < FrameBudget) {
        test::frameKeys({SDLK_RIGHT});
        camera.update();
        lastX = level.getPlayer() ? level.getPlayer()->x : lastX;
        level.update();
        level.draw();
        ++frames;
    }
    test::releaseAllKeys();

    ASSERT_EQ(level.getCurrentMap(), 1) << "the hero never reached the exit; last seen at x "
                                        << lastX;
    // The hero walked there on the floor rather than falling or being thrown.
    EXPECT_GT(lastX, 15 * Cell);
    EXPECT_EQ(test::readFile(SaveFileName), "1");
    ASSERT_NE(level.getPlayer(), nullptr);
    EXPECT_EQ(level.getPlayer()->y, Cell);
    // Within the frame of the change the new hero may already take its first step.
    EXPECT_GE(level.getPlayer()->x, 3 * Cell);
    EXPECT_LE(level.getPlayer()->x, 3 * Cell + static_cast<int>(Orbo::WalkSpeed));
    EXPECT_EQ(camera.getTarget(), level.getPlayer());
    EXPECT_EQ(level.getWidth(), 10 * Cell);
    EXPECT_EQ(level.getHeight(), 3 * Cell);

    // Play goes on in the new map: the hero walks to its wall and stays on the floor.
    for (int frame = 0; frame < 60; ++frame) {
        test::frameKeys({SDLK_RIGHT});
        camera.update();
        level.update();
        level.draw();
    }
    test::releaseAllKeys();
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_EQ(level.getPlayer()->x, 8 * Cell);
    EXPECT_EQ(level.getPlayer()->y, Cell);
    level.clear();
}

}  // namespace
