#include "ObjectKit.h"

#include <gtest/gtest.h>

namespace {

// An object whose picture failed to load is 0 px wide: its frame width comes from the picture.
// When it later changes to a picture that did load, animating must not divide by that width.
TEST(MissingPicture, AnObjectWithoutFrameWidthAnimatesAPictureItIsGivenLater) {
    GameObject object(10, 20, Image());
    ASSERT_EQ(object.getFrameWidth(), 0);
    object.animated = true;
    object.setImage(test::makeImage(48, 16));
    for (int i = 0; i < 4; ++i) object.animate();
    EXPECT_EQ(object.frame, 0);
}

// The case in the game: the hero's own picture is missing and its death picture is not. It
// dies, shows nothing for the death wait, and the map is entered again.
TEST(MissingPicture, AHeroWithoutItsPictureCanStillDie) {
    test::LevelBuilder builder(320, 240);
    builder.floor(10, 0, 19);
    auto* hero = builder.add(new Orbo(32, 144, Image(), test::makeImage(32, 16)));
    builder.finish();
    level.setPlayer(hero);

    hero->kill(true, false);
    ASSERT_TRUE(hero->isDead());
    for (int frame = 0; frame < 5; ++frame) {
        test::frameKeys({});
        hero->update();
        level.draw();
    }
    EXPECT_TRUE(hero->isDead());
    EXPECT_EQ(level.getPlayer(), hero);
}

}  // namespace
