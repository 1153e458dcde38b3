/*
 * Drives Square objects frame by frame over a floor row, with std::rand seeded so that each draw
 * they take comes out as the test needs. Each Draw is a condition on one draw, and kit::seedFor
 * turns a list of them into a seed. After the frames, kit::nextDraw must match the draw at the
 * list's length from that seed, which checks how many draws the frames took as well as their
 * outcomes.
 */
#include "ObjectKit.h"
#include "objects/Square.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<bool(int)>;

Draw turnLeft() { return kit::drawIs(0, 40, 1); }
Draw noTurnLeft() { return kit::drawIsNot(0, 40, 1); }
Draw turnRight() { return kit::drawIs(0, 4, 1); }
Draw noTurnRight() { return kit::drawIsNot(0, 4, 1); }
// Joins two conditions on the same draw, as for a draw that gives a right turn but no left turn.
Draw both(Draw a, Draw b) {
    return [=](int r) { return a(r) && b(r); };
}

Image squarePicture() { return test::makeImage(16, 16, 0xc0c000ff); }

TEST(Square, TurnsOnlyOnTheDrawsItsStateAsksFor) {
    struct Case {
        const char* name;
        std::vector<Draw> draws;  // every draw the frames take, in order
        std::vector<int> xs;      // x after each frame, from 100
    };
    const Case cases[] = {
        {"no turn", {noTurnLeft()}, {102}},
        {"a 1 of 0..4 is no left turn", {both(turnRight(), noTurnLeft())}, {102}},
        {"left", {turnLeft(), noTurnRight()}, {98}},
        {"left and straight back", {turnLeft(), turnRight()}, {102}},
        {"left, then back right", {turnLeft(), noTurnRight(), turnRight()}, {98, 100}},
        {"left twice", {turnLeft(), noTurnRight(), noTurnRight()}, {98, 96}},
        {"left, a 1 of 0..40 is no right turn", {turnLeft(), noTurnRight(), turnLeft()}, {98, 96}},
    };
    // Each case starts at x 100 on the floor of row 5 and moves 2 px a frame, so 98 means a left
    // turn and 100 after it a turn back right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LevelBuilder builder(320, 240);
        builder.floor(5, 0, 19);
        auto* square = builder.add(new Square(100, 64, squarePicture()));
        builder.finish();

        const unsigned seed = kit::seedFor(c.draws);
        std::srand(seed);
        for (std::size_t f = 0; f < c.xs.size(); ++f) {
            square->update();
            EXPECT_EQ(square->x, c.xs[f]) << "frame " << f;
            EXPECT_EQ(square->y, 64);
        }
        const int next = kit::nextDraw();
        EXPECT_EQ(next, kit::drawFromSeed(seed, static_cast<int>(c.draws.size())))
            << "the frames took a different number of draws";
    }
}

TEST(Square, StopsForGoodAtTheFirstMissingGroundCell) {
    struct Case {
        int startX;
        std::vector<int> xs;  // x after each frame until it stands still
    };
    // The ground ends at x 143, so the probe at x + 17 finds none from x 127 on.
    const Case cases[] = {
        {120, {122, 124, 126, 128, 128}},
        {200, {200}},  // no ground from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        test::LevelBuilder builder(320, 240);
        builder.floor(5, 0, 8);
        auto* square = builder.add(new Square(c.startX, 64, squarePicture()));
        builder.finish();
        // At x 126 the probe at 143 still finds ground, so the square steps to 128, finds none
        // there and stays. That last frame still takes its draw, so there is one draw per listed
        // x.
        const std::vector<Draw> draws(c.xs.size(), noTurnLeft());
        const unsigned seed = kit::seedFor(draws);
        std::srand(seed);

        for (int x : c.xs) {
            square->update();
            EXPECT_EQ(square->x, x);
        }
        for (int f = 0; f < 50; ++f) {
            square->update();
            ASSERT_EQ(square->x, c.xs.back());
            ASSERT_EQ(square->vx, 0.0f);
        }
        // A stopped square takes no more draws.
        const int next = kit::nextDraw();
        EXPECT_EQ(next, kit::drawFromSeed(seed, static_cast<int>(draws.size())));
    }
}

}  // namespace
