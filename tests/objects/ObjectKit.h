#ifndef RONDIVALE_TESTS_OBJECTS_OBJECTKIT_H
#define RONDIVALE_TESTS_OBJECTS_OBJECTKIT_H

// Helpers for the level-object tests: a hero placed by hand, sound effects that can be told
// apart while they play, and seeds that make the standard generator draw chosen values.

#include "Support.h"
#include "objects/Orbo.h"

#include <functional>
#include <vector>

namespace kit {

constexpr int HeroSize = 16;  // px

// A 16x16 hero in the level at (x, y), registered as the player.
Orbo* addHero(test::LevelBuilder& builder, int x, int y);

// Puts the hero at `to` with its previous position at `from`, as one frame of its own movement
// would (it neither falls nor collides here).
void moveHero(Orbo& hero, int from, int to);

// Fills the sound bank with ten silent effects of distinct lengths, long enough to be still
// playing when a test looks, and stops every channel.
void loadMarkedSounds();
// How many channels are playing the effect with this number right now.
int playing(int number);
// How many channels are playing anything.
int playingAny();

// The smallest seed from which the first draws of rand() & 32767 satisfy the conditions in
// order (one condition per draw).
unsigned seedFor(const std::vector<std::function<bool(int)>>& draws);
// Conditions on a draw, read as randomInt(lo, hi) would read it.
std::function<bool(int)> drawIs(int lo, int hi, int value);
std::function<bool(int)> drawIsNot(int lo, int hi, int value);
// The draw that rand() & 32767 gives next, without disturbing what the game will see: the
// caller reseeds afterwards or compares against a known sequence.
int nextDraw();
// The n-th draw (0-based) from a seed.
int drawFromSeed(unsigned seed, int n);

}  // namespace kit

#endif
