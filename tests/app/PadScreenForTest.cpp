/*
 * Checks that padScreenFor gives Play, Pause, Title and Options their own bindings and every other
 * state, even 7 or -1, Other.
 */
#include "app/App.h"
#include "app/Game.h"

#include <gtest/gtest.h>

TEST(PadScreenFor, EveryScreenHasItsBindings) {
    EXPECT_EQ(padScreenFor(Play), PadScreen::Play);
    EXPECT_EQ(padScreenFor(Pause), PadScreen::Pause);
    EXPECT_EQ(padScreenFor(Title), PadScreen::Title);
    EXPECT_EQ(padScreenFor(Options), PadScreen::Options);
    for (int state : {int{Splash}, int{Story}, int{Credits}, 7, -1})
        EXPECT_EQ(padScreenFor(state), PadScreen::Other) << state;
}
