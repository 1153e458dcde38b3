#include "Support.h"
#include "objects/Orbo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int updates = 0;

// Counts its updates; one of them enters another map, deleting every object of this one.
class Counter : public GameObject {
public:
    Counter(int x, bool reloads) : GameObject(x, 0, test::makeImage(16, 16)), reloads(reloads) {}
    void update() override {
        ++updates;
        if (reloads) {
            level.reload();
            return;  // this object is gone
        }
        GameObject::update();
    }

private:
    bool reloads;
};

}  // namespace

TEST(Level, AnUpdateThatReloadsGoesOnWithTheNextIndexOfTheNewList) {
    // The map the reload enters has ten blocks; the old list had an entrance at index 5.
    const std::string path = test::scratchDir("maps") + "/blocks.map";
    test::writeFile(path, "06 06 06 06 06 06 06 06 06 06 \n");
    level.clear();
    level.addMap(path, Background());
    level.loadMap(0);
    ASSERT_EQ(level.getObjects().size(), 10u);
    level.unload();
    updates = 0;
    for (int i = 0; i < 8; ++i) level.addObject(new Counter(16 * i, i == 5), false);
    level.update();
    EXPECT_EQ(updates, 6);  // indexes 0..5 of the old list; 6..9 of the new are blocks
    EXPECT_EQ(level.getObjects().size(), 10u);
    EXPECT_EQ(level.getCurrentMap(), 0);
}

TEST(Level, UnloadKeepsTheMapIndexAndForgetsTheHero) {
    const std::string path = test::scratchDir("maps") + "/hero.map";
    test::writeFile(path, "00 01 \n06 06 \n");
    level.clear();
    level.addMap(path, Background());
    level.addMap(path, Background());
    level.loadMap(1);
    ASSERT_NE(level.getPlayer(), nullptr);
    EXPECT_EQ(camera.getTarget(), level.getPlayer());
    EXPECT_TRUE(level.isLoaded());
    level.unload();
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_EQ(level.getPlayer(), nullptr);
    EXPECT_EQ(camera.getTarget(), nullptr);
    EXPECT_TRUE(level.getObjects().empty());
    EXPECT_TRUE(level.getSolids().empty());
    EXPECT_FALSE(level.isLoaded());
    // With nothing loaded a frame of play is harmless.
    camera.update();
    level.update();
    dialogBox.update();
    level.draw();
}

TEST(Level, DrawsTheBackgroundThenTheObjectsInListOrder) {
    const std::string bg = test::pictureFile(320, 240, 0x0000ffff);
    const std::string path = test::scratchDir("maps") + "/empty.map";
    test::writeFile(path, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n");
    level.clear();
    level.addMap(path, Background(bg));
    level.loadMap(0);
    GameObject* red = new GameObject(10, 0, test::makeImage(16, 16, 0xff0000ff));
    GameObject* green = new GameObject(18, 0, test::makeImage(16, 16, 0x00ff00ff));
    level.addObject(red, false);
    level.addObject(green, false);
    test::clearScreen();
    level.draw();
    EXPECT_EQ(test::pixelAt(5, 5), 0x0000ffu);
    EXPECT_EQ(test::pixelAt(12, 5), 0xff0000u);
    EXPECT_EQ(test::pixelAt(20, 5), 0x00ff00u);  // drawn later, in front
}
