#ifndef RONDIVALE_OBJECTS_MOTION_H
#define RONDIVALE_OBJECTS_MOTION_H

// How a moving object and the hero move in one frame, apart from the objects and the level:
// the game's objects call these every frame, and the map measurer (tools/measure) steps the
// hero with the same code over a map's terrain, so both agree frame for frame.
//
// A terrain is any type with
//   bool free(int px, int py) const;          // no solid holds the point (half-open boxes)
//   std::size_t count() const;                // the solids, in push-out order
//   motion::Box box(std::size_t i) const;     // where solid i is now
//   std::size_t firstOverlapped(const motion::Body& b, std::size_t from) const;
//       // the first solid from position `from` on that b overlaps, count() when none does

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace motion {

// A solid's box: x <= px < right, y <= py < bottom.
struct Box {
    int x, y, right, bottom;
};

// A moving object: its box, its velocity and the gravity it falls by (px/frame, px/frame²).
struct Body {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float vx = 0.0f;
    float vy = 0.0f;
    float gravity = 0.0f;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    // GameObject::overlaps with a solid's box as the argument: the solid is shrunk by one
    // pixel on its right and bottom.
    bool overlaps(const Box& s) const {
        return right() > s.x && bottom() > s.y && x < s.right - 1 && y < s.bottom - 1;
    }
};

// Falls by gravity and moves by the velocity. Each sum is truncated toward zero in double
// precision, so the new vy is not rounded to single precision before it moves the body. A body
// that would pass `floorOfTheWorld` stops there.
inline void move(Body& b, int floorOfTheWorld) {
    b.vy = b.vy + b.gravity;
    b.x = static_cast<int>(static_cast<double>(b.x) + static_cast<double>(b.vx));
    const double newY = static_cast<double>(b.y) + static_cast<double>(b.vy);
    if (newY > floorOfTheWorld) {
        b.y = floorOfTheWorld;
        b.vy = 0.0f;
    } else {
        b.y = static_cast<int>(newY);
    }
}

// Pushes the body out of every solid it overlaps, along the axis of least penetration.
//
// The rule: visit the solids in list order; append each one the body overlaps (where it is at
// that moment) to `touched`, and after every visited solid walk all of `touched` again, pushing
// out of each entry still overlapped. The order matters: a body wedged between tiles is pushed
// several times in one call. While no entry of `touched` is overlapped, a walk changes nothing,
// so the solids up to the next one overlapped are skipped through the terrain's index. After a
// walk that leaves an entry overlapped, the next walk may move the body again: the solids are
// then visited one by one, as the rule says, until the body settles. A wedged body that never
// settles is walked to the end of the list. A push that moves the body stops its velocity
// along that axis (a push down while falling, or up through a ceiling it rose half into,
// included: both are part of the game).
// The terrain is told of every call that had solids to visit (`pushedOut(from, to)`), so a
// watch can check the push-out of any mover, the hero's within his step included.
template <class Terrain>
void collide(Body& b, const Terrain& terrain) {
    const std::size_t count = terrain.count();
    if (count == 0) return;
    const Body from = b;
    std::vector<std::size_t> touched;
    auto walk = [&] {
        for (std::size_t t : touched) {
            const Box s = terrain.box(t);
            if (!b.overlaps(s)) continue;
            const int a = s.right - b.x;
            const int c = b.right() - s.x;
            const int dx = c < a ? -c : a;
            const int e = s.bottom - b.y;
            const int f = b.bottom() - s.y;
            const int dy = f < e ? -f : e;
            if (std::abs(dx) >= std::abs(dy)) {
                if (dy != 0) b.vy = 0.0f;
                b.y += dy;
            } else {
                if (dx != 0) b.vx = 0.0f;
                b.x += dx;
            }
        }
    };
    std::size_t next = 0;  // the position in the list of the next solid to visit
    bool settled = true;   // no entry of touched is overlapped
    while (next < count) {
        if (settled) {
            next = terrain.firstOverlapped(b, next);
            if (next >= count) break;
            touched.push_back(next);
        } else if (b.overlaps(terrain.box(next))) {
            touched.push_back(next);
        }
        ++next;
        walk();
        settled = true;
        for (std::size_t t : touched) settled = settled && !b.overlaps(terrain.box(t));
    }
    terrain.pushedOut(from, b);
}

// The hero.
constexpr float HeroJumpSpeed = 11.0f;          // px/frame upward
constexpr float HeroWalkSpeed = 4.0f;           // px/frame
constexpr float HeroGravity = 1.0f;             // px/frame per frame
constexpr float HeroFatalLandingSpeed = 18.0f;  // px/frame: a fall of more than 153 px

// How high he jumps and how hard a landing kills him: the game's hero has these; the map
// checks also follow a weaker one, so that no jump needs the last pixel.
struct HeroPowers {
    float jumpSpeed = HeroJumpSpeed;
    float fatalLandingSpeed = HeroFatalLandingSpeed;
};

struct Keys {
    bool left = false;
    bool right = false;
    bool jump = false;
};

// Standing needs one foot on the ground; landing needs both.
template <class Terrain>
bool heroStands(const Body& b, const Terrain& t) {
    return !t.free(b.x, b.bottom()) || !t.free(b.x + b.w - 1, b.bottom());
}

template <class Terrain>
bool heroLanded(const Body& b, const Terrain& t) {
    return !t.free(b.x, b.bottom()) && !t.free(b.x + b.w - 1, b.bottom());
}

template <class Terrain>
bool heroHasHeadRoom(const Body& b, const Terrain& t) {
    return (t.free(b.x, b.y - 1) && t.free(b.x + b.w - 1, b.y - 1)) ||
           (t.free(b.x, b.y - 8) && t.free(b.x + b.w - 1, b.y - 8));
}

// What a frame of the hero did besides moving him.
struct HeroFrame {
    bool jumped = false;      // took off this frame
    bool fatal = false;       // landed at the fatal speed (or faster): he dies
    bool belowMap = false;    // fell out under the map: the map is rebuilt
};

// One frame of the hero: the keys set his velocity (left then right, so right wins; no arrow
// stops him; Space jumps while he stands with room above), he falls and moves, lands (stopping
// his fall, or dying of it), and is pushed out of the solids. `onFatal` runs at a fatal landing
// before the push-out (the game shows the hero dead there, which may change his box).
// A hero that is dead or frozen gets no keys.
template <class Terrain, class OnFatal>
HeroFrame heroStep(Body& b, const Keys& keys, const Terrain& t, int levelHeight, int floorOfTheWorld,
                   OnFatal&& onFatal, const HeroPowers& powers = HeroPowers{}) {
    HeroFrame out;
    if (keys.jump && heroStands(b, t) && heroHasHeadRoom(b, t)) {
        b.vy = -powers.jumpSpeed;
        out.jumped = true;
    }
    if (!keys.left && !keys.right) {
        b.vx = 0.0f;
    } else {
        if (keys.left) b.vx = -HeroWalkSpeed;
        if (keys.right) b.vx = HeroWalkSpeed;
    }
    move(b, floorOfTheWorld);
    if (heroLanded(b, t)) {
        if (b.vy >= powers.fatalLandingSpeed) {
            out.fatal = true;
            onFatal(b);
        }
        b.gravity = 0.0f;
        b.vy = 0.0f;
    } else {
        b.gravity = HeroGravity;
    }
    collide(b, t);
    out.belowMap = b.y > levelHeight + 16;
    return out;
}

}  // namespace motion

#endif
