/*
 * Checks that each map code from 1 to 45 makes the object the level expects, with its type,
 * solidity, depth and first picture, and that any other code makes nothing. It also checks that a
 * walker's first step matches its kind's speed and that each square takes its picture from its own
 * random draw. The tests share the global level and camera, and enterMap replaces whatever map the
 * level held before. Reseeding std::rand just before a load lets a test compute ahead of time the
 * draws the load will make.
 */
#include "world/ObjectFactory.h"

#include "WorldKit.h"
#include "core/Random.h"
#include "objects/Bat.h"
#include "objects/Block.h"
#include "objects/Boss.h"
#include "objects/Boulder.h"
#include "objects/Crack.h"
#include "objects/Entrance.h"
#include "objects/Iceicle.h"
#include "objects/Liquid.h"
#include "objects/NPC.h"
#include "objects/Obstacle.h"
#include "objects/Orbo.h"
#include "objects/Square.h"
#include "objects/WalkerEnemy.h"
#include "objects/Whirlwind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// The object in column c and row r of a map is expected at (c * Cell, r * Cell).
constexpr int Cell = 16;  // px

// One row per code; the first test finds the object by its cell and compares its exact dynamic
// type, whether it is in the solids list, its depth and its picture.
struct Expected {
    int code;
    std::type_index type;
    bool solid;
    int depth;
    const char* picture;  // the one shown first; null for the square's drawn picture
};

// Rows must run from code 1 to 45 in order with no gaps, because the first test puts each row's
// code in the column given by its position.
const Expected table[] = {
    {1, typeid(Orbo), false, -1, "res/sprites/characters/orbo.png"},
    {2, typeid(Block), true, 0, "res/sprites/terrain/grass.png"},
    {3, typeid(GameObject), false, 0, "res/sprites/terrain/grass_wisp1.png"},
    {4, typeid(GameObject), false, 0, "res/sprites/terrain/grass_wisp2.png"},
    {5, typeid(Block), true, 0, "res/sprites/terrain/dirt.png"},
    {6, typeid(Block), true, 0, "res/sprites/terrain/stone.png"},
    {7, typeid(Block), true, 0, "res/sprites/terrain/sand.png"},
    {8, typeid(GameObject), false, 0, "res/sprites/terrain/plank.png"},
    {9, typeid(GameObject), false, 0, "res/sprites/terrain/broken_plank.png"},
    {10, typeid(Entrance), false, 0, "res/sprites/terrain/cave_entrance.png"},
    {11, typeid(Liquid), false, -2, "res/sprites/terrain/water2.png"},
    {12, typeid(Block), true, 0, "res/sprites/terrain/darkstone.png"},
    {13, typeid(NPC), false, 0, "res/sprites/characters/vireri.png"},
    {14, typeid(NPC), false, 0, "res/sprites/characters/vivadi.png"},
    {15, typeid(NPC), false, 0, "res/sprites/characters/ziz.png"},
    {16, typeid(NPC), false, 0, "res/sprites/characters/vuda.png"},
    {17, typeid(NPC), false, 0, "res/sprites/characters/durev.png"},
    {18, typeid(GameObject), false, 0, "res/sprites/objects/tree.png"},
    {19, typeid(Entrance), false, 0, "res/sprites/misc/invisible.png"},
    {20, typeid(Bat), false, 0, "res/sprites/enemies/bat_sleeping.png"},
    {21, typeid(Boulder), false, 1, "res/sprites/objects/boulder.png"},
    {22, typeid(WalkerEnemy), false, 0, "res/sprites/enemies/spider_right.png"},
    {23, typeid(Obstacle), false, 0, "res/sprites/terrain/stalactite.png"},
    {24, typeid(Obstacle), false, 0, "res/sprites/terrain/stalagmite.png"},
    {25, typeid(Entrance), false, 0, "res/sprites/terrain/cave_entrance.png"},
    {26, typeid(Block), true, 0, "res/sprites/misc/invisible.png"},
    {27, typeid(Block), true, 0, "res/sprites/terrain/sandstone.png"},
    {28, typeid(Obstacle), false, 0, "res/sprites/terrain/cactus_bottom.png"},
    {29, typeid(Obstacle), false, 0, "res/sprites/terrain/cactus_top.png"},
    {30, typeid(GameObject), false, 0, "res/sprites/objects/palm.png"},
    {31, typeid(WalkerEnemy), false, 0, "res/sprites/enemies/scorpion_right.png"},
    {32, typeid(Block), true, 0, "res/sprites/terrain/snow.png"},
    {33, typeid(Block), true, 0, "res/sprites/terrain/ice.png"},
    {34, typeid(Iceicle), false, 1, "res/sprites/terrain/iceicle.png"},
    {35, typeid(Block), true, 0, "res/sprites/terrain/snowstone.png"},
    {36, typeid(Whirlwind), false, -2, "res/sprites/objects/whirlwind.png"},
    {37, typeid(WalkerEnemy), false, 0, "res/sprites/enemies/penguin_right.png"},
    {38, typeid(WalkerEnemy), false, 0, "res/sprites/enemies/snowman_right.png"},
    {39, typeid(Crack), true, 0, "res/sprites/terrain/ice.png"},
    {40, typeid(GameObject), false, 0, "res/sprites/terrain/lava.png"},
    {41, typeid(GameObject), false, 0, "res/sprites/terrain/door.png"},
    {42, typeid(GameObject), false, 0, "res/sprites/terrain/glass.png"},
    {43, typeid(Square), false, 0, nullptr},
    {44, typeid(Boss), true, 0, "res/sprites/enemies/boss.png"},
    {45, typeid(GameObject), true, 0, "res/sprites/objects/nexus.png"},
};

// The square's picture for each value of randomInt(0, 6).
const char* const squareForDraw[] = {
    "res/sprites/characters/square1.png", "res/sprites/characters/square1.png",
    "res/sprites/characters/square2.png", "res/sprites/characters/square3.png",
    "res/sprites/characters/square4.png", "res/sprites/characters/square5.png",
    "res/sprites/characters/square1.png",
};

// The two-character field of a code, as the maps write it.
std::string field(int code) {
    char text[8];
    // "%02d " pads to two digits and adds the blank, so 7 gives "07 " and 45 gives "45 "; each
    // code used here fits the buffer.
    std::snprintf(text, sizeof text, "%02d ", code);
    return text;
}

// Makes the file the level's only map and enters it.
void enterMap(const std::string& name, const std::vector<std::string>& rows) {
    const std::string path = test::scratchDir("factory") + "/" + name + ".map";
    worldkit::writeMap(path, rows);
    // Clearing first drops the maps added before, so the map added next has index 0 and loadMap(0)
    // enters it.
    level.clear();
    level.addMap(path, Background());
    level.loadMap(0);
}

// Matches the exact top-left corner and returns the first object found there, or nullptr when no
// object stands there.
GameObject* objectAt(int x, int y) {
    for (GameObject* object : level.getObjects())
        if (object->x == x && object->y == y) return object;
    return nullptr;
}

// Solidity is judged by whether this pointer is in the level's solids list, not by any flag on the
// object.
bool isSolid(const GameObject* object) {
    const auto& solids = level.getSolids();
    return std::find(solids.begin(), solids.end(), object) != solids.end();
}

// Allows equal neighbours, so a run of depth-0 objects passes; an empty or one-element list passes
// too.
bool depthsDescend(const std::vector<GameObject*>& list) {
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i - 1]->depth < list[i]->depth) return false;
    return true;
}

// Every code once, on row 1 of a 45-column map (row 0 stays empty so that the boulder, which
// moves itself to the top row, shares its place with nothing).
TEST(ObjectFactory, EveryCodeMakesItsObjectAtItsCell) {
    std::string empty, codes;
    for (const Expected& e : table) {
        empty += "00 ";
        codes += field(e.code);
    }
    // The square draws its picture when it is made, so seeding, predicting the first draw and then
    // reseeding makes the load repeat that draw; this holds only if the square's draw is the
    // load's first call to std::rand.
    const unsigned seed = 11;
    std::srand(seed);
    const std::string squareExpected = squareForDraw[randomIntFrom(std::rand() & 32767, 0, 6)];
    std::srand(seed);
    enterMap("every", {empty, codes});

    // Exactly one object per code, so no code makes two objects or an extra one.
    ASSERT_EQ(level.getObjects().size(), std::size(table));
    // The width counts every column even though row 0 holds only code 00: 45 cells of 16 px give
    // 720.
    EXPECT_EQ(level.getWidth(), 45 * Cell);
    EXPECT_EQ(level.getHeight(), 2 * Cell);
    std::size_t solids = 0;
    for (const Expected& e : table) {
        const int x = (e.code - 1) * Cell;
        const int y = e.type == typeid(Boulder) ? 0 : Cell;
        GameObject* object = objectAt(x, y);
        ASSERT_NE(object, nullptr) << "code " << e.code;
        // typeid on the dereferenced pointer gives the dynamic type, and the comparison is exact,
        // so a subclass of the expected type fails.
        EXPECT_EQ(std::type_index(typeid(*object)), e.type) << "code " << e.code;
        EXPECT_EQ(isSolid(object), e.solid) << "code " << e.code;
        EXPECT_EQ(object->depth, e.depth) << "code " << e.code;
        const std::string picture = e.picture ? e.picture : squareExpected;
        EXPECT_TRUE(worldkit::samePicture(object->getImage(), Image(picture)))
            << "code " << e.code << " should show " << picture;
        if (e.solid) ++solids;
    }
    // The table marks 13 codes as solid; an equal count shows that no object is listed in the
    // solids twice and none is added beyond the table.
    EXPECT_EQ(level.getSolids().size(), solids);

    // The hero from code 1 stands in column 0 of row 1, and loading makes it both the player and
    // the camera's target.
    Orbo* hero = dynamic_cast<Orbo*>(objectAt(0, Cell));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(level.getPlayer(), hero);
    EXPECT_EQ(camera.getTarget(), hero);

    // Boulders and icicles first, the hero after every depth-0 object, water and whirlwinds
    // after the hero.
    EXPECT_TRUE(depthsDescend(level.getObjects()));
    // The solids list must keep the same depth order as the object list.
    EXPECT_TRUE(depthsDescend(level.getSolids()));
    const auto& objects = level.getObjects();
    const auto heroAt = std::find(objects.begin(), objects.end(), hero) - objects.begin();
    // With 45 objects, the boulder and the icicle (depth 1) take indices 0 and 1, the 40 depth-0
    // objects take 2 to 41, the hero (depth -1) takes 42, and the water and the whirlwind (depth
    // -2) take 43 and 44.
    EXPECT_EQ(heroAt, static_cast<long>(objects.size()) - 3);
    EXPECT_EQ(objects.front()->depth, 1);
    EXPECT_EQ(objects.back()->depth, -2);
}

TEST(ObjectFactory, CodesOutsideOneToFortyFiveMakeNothing) {
    // The extremes of int are included with the near misses on each side of the valid range.
    for (int code : {0, -1, 46, 99, INT_MIN, INT_MAX}) {
        const CreatedObject created = createObject(code, 0, 0);
        EXPECT_EQ(created.object, nullptr) << code;
        EXPECT_FALSE(created.solid) << code;
    }
    // Codes that make nothing still count as cells: 4 columns and 2 rows give a level of 64 by 32
    // px with no objects.
    enterMap("outside", {"-1 46 99 00 ", "00 00 00 00 "});
    EXPECT_TRUE(level.getObjects().empty());
    EXPECT_EQ(level.getWidth(), 4 * Cell);
    EXPECT_EQ(level.getHeight(), 2 * Cell);
}

// The walking speed is the walker's own: it shows in how far the first step goes.
TEST(ObjectFactory, WalkersWalkAtTheSpeedOfTheirKind) {
    const struct {
        int code;
        int speed;
    } cases[] = {{22, 3}, {31, 3}, {37, 4}, {38, 2}};
    for (const auto& c : cases) {
        CreatedObject created = createObject(c.code, 100, 100);
        ASSERT_NE(created.object, nullptr) << c.code;
        // One update moves the walker by its own speed, so from x 100 code 37 should reach 104 and
        // code 38 should reach 102.
        created.object->update();
        EXPECT_EQ(created.object->x, 100 + c.speed) << "code " << c.code;
    }
}

TEST(ObjectFactory, SquarePictureFromTheDraw) {
    // Draws 0, 1 and 6 all give square1; every other draw has a picture of its own.
    for (int draw = 0; draw <= 6; ++draw)
        EXPECT_EQ(squarePicture(draw), squareForDraw[draw]) << draw;
}

// Each square draws its own picture, in reading order.
TEST(ObjectFactory, FourSquaresDrawFourTimes) {
    const int count = 4;
    const unsigned lastSeed = 1000;
    unsigned seed = 1;
    std::vector<std::string> expected;
    // Looks for a seed whose first four draws show at least three different pictures. A load that
    // used one draw for all four squares would then show a mismatch.
    for (; seed <= lastSeed; ++seed) {
        std::srand(seed);
        expected.clear();
        for (int i = 0; i < count; ++i)
            expected.push_back(squareForDraw[randomIntFrom(std::rand() & 32767, 0, 6)]);
        // A sequence of different pictures, so that one draw shared by all shows.
        if (std::set<std::string>(expected.begin(), expected.end()).size() >= 3) break;
    }
    // If no seed up to 1000 qualifies, the loop ends with seed 1001 and the test stops here.
    ASSERT_LE(seed, lastSeed);
    std::srand(seed);
    enterMap("squares", {"43 43 43 43 "});
    // The next value after the load is compared with the fifth value of the reseeded sequence,
    // which proves the load made exactly four draws.
    const int afterLoad = std::rand();

    std::srand(seed);
    for (int i = 0; i < count; ++i) std::rand();
    EXPECT_EQ(afterLoad, std::rand()) << "the load made other than one draw per square";
    for (int i = 0; i < count; ++i) {
        // The squares lie on row 0 in reading order, so square i should show the picture of draw
        // i.
        GameObject* square = objectAt(i * Cell, 0);
        ASSERT_NE(square, nullptr) << i;
        EXPECT_TRUE(worldkit::samePicture(square->getImage(), Image(expected[i])))
            << "square " << i << " should show " << expected[i];
    }
}

}  // namespace
