/*
 * Turns a map cell's code into a newly allocated game object. codeTable has one row for each code
 * from 1 to LastObjectCode, giving the kind, whether the object is solid, a walker's speed and its
 * picture paths. build loads those pictures through the caller's PictureCache and calls the
 * constructor for that kind. createObject adds the solid and fixed flags that Level::addObject
 * takes, and gives an empty result for codes outside the table. A square's picture is drawn at
 * random, so building a square uses up one random number.
 */
#include "world/ObjectFactory.h"

#include "core/Random.h"
#include "gui/PictureCache.h"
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

namespace {

// squarePicture maps a draw outside 1..SquarePictureCount, such as 0 or 6, to picture 1.
constexpr int SquareDrawLow = 0;   // both ends of the square's picture draw
constexpr int SquareDrawHigh = 6;
// The pictures are square1 to square5.
constexpr int SquarePictureCount = 5;

// Chooses the constructor in build; several codes share a kind and differ only in their pictures
// or speed.
enum class Kind {
    Hero, Plain, Block, Entrance, Liquid, Npc, Bat, Boulder, Walker, Obstacle, Iceicle,
    Whirlwind, Crack, Square, Boss
};

// The longest picture list of any row, the bat's. Shorter rows leave the trailing slots null, and
// the null stops the loading loop in build.
constexpr int MaxPictures = 3;

struct CodeEntry {
    Kind kind;
    // Solid objects go into the level's solids; createObject decides from this and the kind
    // whether they are fixed.
    bool solid;
    int speed;  // px/frame, walkers only
    // In the order the constructor takes them. A square's picture is drawn when it is made.
    const char* pictures[MaxPictures];
};

// Row n describes code n + 1. Depths, the boulder's start at the top of the map and the
// whirlwind's frame width are the classes' own business.
const CodeEntry codeTable[LastObjectCode] = {
    /*  1 */ {Kind::Hero, false, 0, {"res/sprites/characters/orbo.png", "res/sprites/characters/orbo_dead.png"}},
    /*  2 */ {Kind::Block, true, 0, {"res/sprites/terrain/grass.png"}},
    /*  3 */ {Kind::Plain, false, 0, {"res/sprites/terrain/grass_wisp1.png"}},
    /*  4 */ {Kind::Plain, false, 0, {"res/sprites/terrain/grass_wisp2.png"}},
    /*  5 */ {Kind::Block, true, 0, {"res/sprites/terrain/dirt.png"}},
    /*  6 */ {Kind::Block, true, 0, {"res/sprites/terrain/stone.png"}},
    /*  7 */ {Kind::Block, true, 0, {"res/sprites/terrain/sand.png"}},
    /*  8 */ {Kind::Plain, false, 0, {"res/sprites/terrain/plank.png"}},
    /*  9 */ {Kind::Plain, false, 0, {"res/sprites/terrain/broken_plank.png"}},
    /* 10 */ {Kind::Entrance, false, 0, {"res/sprites/terrain/cave_entrance.png"}},
    /* 11 */ {Kind::Liquid, false, 0, {"res/sprites/terrain/water2.png"}},
    /* 12 */ {Kind::Block, true, 0, {"res/sprites/terrain/darkstone.png"}},
    /* 13 */ {Kind::Npc, false, 0, {"res/sprites/characters/vireri.png"}},
    /* 14 */ {Kind::Npc, false, 0, {"res/sprites/characters/vivadi.png"}},
    /* 15 */ {Kind::Npc, false, 0, {"res/sprites/characters/ziz.png"}},
    /* 16 */ {Kind::Npc, false, 0, {"res/sprites/characters/vuda.png"}},
    /* 17 */ {Kind::Npc, false, 0, {"res/sprites/characters/durev.png"}},
    /* 18 */ {Kind::Plain, false, 0, {"res/sprites/objects/tree.png"}},
    /* 19 */ {Kind::Entrance, false, 0, {"res/sprites/misc/invisible.png"}},
    /* 20 */ {Kind::Bat, false, 0, {"res/sprites/enemies/bat_sleeping.png", "res/sprites/enemies/bat_left.png", "res/sprites/enemies/bat_right.png"}},
    /* 21 */ {Kind::Boulder, false, 0, {"res/sprites/objects/boulder.png"}},
    /* 22 */ {Kind::Walker, false, 3, {"res/sprites/enemies/spider_left.png", "res/sprites/enemies/spider_right.png"}},
    /* 23 */ {Kind::Obstacle, false, 0, {"res/sprites/terrain/stalactite.png"}},
    /* 24 */ {Kind::Obstacle, false, 0, {"res/sprites/terrain/stalagmite.png"}},
    /* 25 */ {Kind::Entrance, false, 0, {"res/sprites/terrain/cave_entrance.png"}},
    /* 26 */ {Kind::Block, true, 0, {"res/sprites/misc/invisible.png"}},
    /* 27 */ {Kind::Block, true, 0, {"res/sprites/terrain/sandstone.png"}},
    /* 28 */ {Kind::Obstacle, false, 0, {"res/sprites/terrain/cactus_bottom.png"}},
    /* 29 */ {Kind::Obstacle, false, 0, {"res/sprites/terrain/cactus_top.png"}},
    /* 30 */ {Kind::Plain, false, 0, {"res/sprites/objects/palm.png"}},
    /* 31 */ {Kind::Walker, false, 3, {"res/sprites/enemies/scorpion_left.png", "res/sprites/enemies/scorpion_right.png"}},
    /* 32 */ {Kind::Block, true, 0, {"res/sprites/terrain/snow.png"}},
    /* 33 */ {Kind::Block, true, 0, {"res/sprites/terrain/ice.png"}},
    /* 34 */ {Kind::Iceicle, false, 0, {"res/sprites/terrain/iceicle.png"}},
    /* 35 */ {Kind::Block, true, 0, {"res/sprites/terrain/snowstone.png"}},
    /* 36 */ {Kind::Whirlwind, false, 0, {"res/sprites/objects/whirlwind.png"}},
    /* 37 */ {Kind::Walker, false, 4, {"res/sprites/enemies/penguin_left.png", "res/sprites/enemies/penguin_right.png"}},
    /* 38 */ {Kind::Walker, false, 2, {"res/sprites/enemies/snowman_left.png", "res/sprites/enemies/snowman_right.png"}},
    /* 39 */ {Kind::Crack, true, 0, {"res/sprites/terrain/ice.png", "res/sprites/terrain/cracked_ice.png"}},
    /* 40 */ {Kind::Plain, false, 0, {"res/sprites/terrain/lava.png"}},
    /* 41 */ {Kind::Plain, false, 0, {"res/sprites/terrain/door.png"}},
    /* 42 */ {Kind::Plain, false, 0, {"res/sprites/terrain/glass.png"}},
    /* 43 */ {Kind::Square, false, 0, {}},
    /* 44 */ {Kind::Boss, true, 0, {"res/sprites/enemies/boss.png"}},
    /* 45 */ {Kind::Plain, true, 0, {"res/sprites/objects/nexus.png"}},
};

// The pictures are asked for in the order listed, so failures are reported in that order.
GameObject* build(const CodeEntry& entry, int x, int y, PictureCache& pictures) {
    // Unused slots stay default Images, and each constructor is given only the slots its kind
    // fills.
    Image p[MaxPictures];
    // The square's row lists no pictures, so nothing is loaded here for it.
    for (int i = 0; i < MaxPictures && entry.pictures[i]; ++i) p[i] = pictures.get(entry.pictures[i]);
    switch (entry.kind) {
    case Kind::Hero: return new Orbo(x, y, p[0], p[1]);
    case Kind::Plain: return new GameObject(x, y, p[0]);
    case Kind::Block: return new Block(x, y, p[0]);
    case Kind::Entrance: return new Entrance(x, y, p[0]);
    case Kind::Liquid: return new Liquid(x, y, p[0]);
    case Kind::Npc: return new NPC(x, y, p[0]);
    case Kind::Bat: return new Bat(x, y, p[0], p[1], p[2]);
    case Kind::Boulder: return new Boulder(x, y, p[0]);
    case Kind::Walker: return new WalkerEnemy(x, y, p[0], p[1], entry.speed);
    case Kind::Obstacle: return new Obstacle(x, y, p[0]);
    case Kind::Iceicle: return new Iceicle(x, y, p[0]);
    case Kind::Whirlwind: return new Whirlwind(x, y, p[0]);
    case Kind::Crack: return new Crack(x, y, p[0], p[1]);
    case Kind::Square:
        // The picture is chosen now, at build time, and is loaded through the same cache as the
        // others.
        return new Square(x, y, pictures.get(squarePicture(randomInt(SquareDrawLow, SquareDrawHigh))));
    case Kind::Boss: return new Boss(x, y, p[0]);
    }
    // Reached only for a kind with no case above; the result then holds no object, and loadCurrent
    // skips that cell.
    return nullptr;
}

}  // namespace

// A draw of 3 gives ".../square3.png", and a draw of 0 or 7 gives ".../square1.png".
std::string squarePicture(int draw) {
    const int number = draw >= 1 && draw <= SquarePictureCount ? draw : 1;
    return "res/sprites/characters/square" + std::to_string(number) + ".png";
}

CreatedObject createObject(int code, int x, int y, PictureCache& pictures) {
    CreatedObject created;
    // This covers code 0, which codeAt also returns outside the grid, negative codes, and codes
    // past the table; each gives the default CreatedObject.
    if (code < 1 || code > LastObjectCode) return created;
    // Code n reads row n - 1: code 22 gives a spider walker at speed 3.
    const CodeEntry& entry = codeTable[code - 1];
    created.object.reset(build(entry, x, y, pictures));
    created.solid = entry.solid;
    // Only solid Block and Plain rows are fixed, such as code 45, the nexus. The crack (39) and
    // the boss (44) are solid but not fixed, so the index checks them where they stand at every
    // probe.
    created.fixed = entry.solid && (entry.kind == Kind::Block || entry.kind == Kind::Plain);
    return created;
}

CreatedObject createObject(int code, int x, int y) {
    // Each call gets its own cache, so this overload shares no pictures between calls.
    PictureCache ownPictures;
    return createObject(code, x, y, ownPictures);
}
