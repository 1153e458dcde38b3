#include "objects/GameObject.h"

#include "app/Globals.h"
#include "objects/SolidWatch.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {
// How far under the level's bottom edge a falling object is stopped (px). Gravity has no
// limit, and a crack, the boss or an icicle that drops out of the level would otherwise fall
// until its 32-bit position overflows after about half an hour. This far down nothing can be
// seen, and every "below the map" test still holds. It stays short of the distance at which a
// 16-bit screen position would wrap round to the top of the screen.
constexpr int FallStop = 16384;
}  // namespace

GameObject::GameObject(int x, int y, const Image& image, int frameWidth)
    : VisualObject(x, y, image, frameWidth) {}

GameObject::GameObject(int x, int y, const Image& image) : VisualObject(x, y, image) {}

void GameObject::update() {
    animate();
    prevX = x;
    prevY = y;
    motion::Body b = body();
    motion::move(b, floorOfTheWorld());
    setBody(b);
}

int GameObject::floorOfTheWorld() { return level.getHeight() + FallStop; }

motion::Body GameObject::body() const {
    motion::Body b;
    b.x = x;
    b.y = y;
    b.w = frameWidth;
    b.h = height();
    b.vx = vx;
    b.vy = vy;
    b.gravity = gravity;
    return b;
}

void GameObject::setBody(const motion::Body& b) {
    x = b.x;
    y = b.y;
    vx = b.vx;
    vy = b.vy;
    gravity = b.gravity;
}

bool GameObject::overlaps(const GameObject& other) const {
    return right() > other.x && bottom() > other.y && x < other.right() - 1 &&
           y < other.bottom() - 1;
}

bool GameObject::containsPoint(int px, int py) const {
    return x < px && px < right() && y < py && py < bottom();
}

bool GameObject::isFree(int px, int py) const {
    const bool free = !level.solidIndex().holds(px, py);
    if (SolidWatch* watch = level.getSolidWatch()) watch->probed(px, py, free);
    return free;
}

bool GameObject::belowMap() const { return y > level.getHeight() + 16; }

motion::Box LevelTerrain::box(std::size_t i) const {
    const GameObject& s = *level.getSolids()[i];
    return {s.x, s.y, s.right(), s.bottom()};
}

std::size_t LevelTerrain::count() const { return level.getSolids().size(); }

bool LevelTerrain::free(int px, int py) const { return self.isFree(px, py); }

std::size_t LevelTerrain::firstOverlapped(const motion::Body& b, std::size_t from) const {
    return level.solidIndex().firstOverlapped(b.x, b.y, b.right(), b.bottom(), from);
}

void LevelTerrain::pushedOut(const motion::Body& from, const motion::Body& to) const {
    SolidWatch* watch = level.getSolidWatch();
    if (!watch) return;
    GameObject moved(to.x, to.y, self.getImage(), self.getFrameWidth());
    moved.vx = to.vx;
    moved.vy = to.vy;
    watch->pushedOut(moved, from.x, from.y, from.vx, from.vy);
}

void GameObject::collide() {
    if (level.getSolids().empty()) return;
    motion::Body b = body();
    motion::collide(b, LevelTerrain{*this});
    setBody(b);
}
