#include "Support.h"
#include "objects/PushOutPlaces.h"

#include <gtest/gtest.h>

namespace {
GameObject somewhere() { return GameObject(-1, -1, Image()); }
}  // namespace

// Places A, B, C, then B again: the loop is B, C (two visits long) and starts at B.
TEST(PushOutPlaces, FindsTheLoopAndWhereTheObjectStandsInIt) {
    PushOutPlaces places;
    EXPECT_EQ(places.repeatOf(10, 0, 0), 0);
    EXPECT_EQ(places.repeatOf(11, 5, 0), 0);
    EXPECT_EQ(places.repeatOf(12, 5, 7), 0);
    EXPECT_EQ(places.repeatOf(13, 5, 0), 2);
    GameObject object = somewhere();
    places.placeAt(0, object);
    EXPECT_EQ(object.x, 5);
    EXPECT_EQ(object.y, 0);
    places.placeAt(1, object);
    EXPECT_EQ(object.x, 5);
    EXPECT_EQ(object.y, 7);
}

// Only the latest places count: a place noted before the last clear, or before the window of
// remembered places moved on, starts no loop.
TEST(PushOutPlaces, ForgetsPlacesBeforeAClearAndBeyondWhatItRemembers) {
    PushOutPlaces places;
    EXPECT_EQ(places.repeatOf(0, 1, 1), 0);
    places.clear();
    EXPECT_EQ(places.repeatOf(1, 1, 1), 0);  // noted again, not a loop

    PushOutPlaces many;
    const int kept = static_cast<int>(PushOutPlaces::Remembered);
    for (int i = 0; i <= kept; ++i) EXPECT_EQ(many.repeatOf(static_cast<std::size_t>(i), i, 0), 0);
    EXPECT_EQ(many.repeatOf(static_cast<std::size_t>(kept + 1), 0, 0), 0);  // the first is forgotten
    EXPECT_EQ(many.repeatOf(static_cast<std::size_t>(kept + 2), 2, 0), kept);
    GameObject object = somewhere();
    many.placeAt(0, object);
    EXPECT_EQ(object.x, 2);
    many.placeAt(kept - 1, object);
    EXPECT_EQ(object.x, 0);
}
