#include "objects/GameObject.h"

#include "app/Globals.h"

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
    vy = vy + gravity;
    // Each sum is truncated toward zero in double precision, so the new vy is not rounded
    // to single precision before it moves the object.
    x = static_cast<int>(static_cast<double>(x) + static_cast<double>(vx));
    const double newY = static_cast<double>(y) + static_cast<double>(vy);
    const int floorOfTheWorld = level.getHeight() + FallStop;
    if (newY > floorOfTheWorld) {
        y = floorOfTheWorld;
        vy = 0.0f;
    } else {
        y = static_cast<int>(newY);
    }
}

bool GameObject::overlaps(const GameObject& other) const {
    return right() > other.x && bottom() > other.y && x < other.right() - 1 &&
           y < other.bottom() - 1;
}

bool GameObject::containsPoint(int px, int py) const {
    return x < px && px < right() && y < py && py < bottom();
}

bool GameObject::isFree(int px, int py) const {
    for (const GameObject* s : level.getSolids()) {
        if (s->x <= px && px < s->right() && s->y <= py && py < s->bottom()) return false;
    }
    return true;
}

bool GameObject::belowMap() const { return y > level.getHeight() + 16; }

void GameObject::collide() {
    const std::vector<GameObject*>& solids = level.getSolids();
    if (solids.empty()) return;
    std::vector<const GameObject*> touched;
    for (const GameObject* s : solids) {
        if (overlaps(*s)) touched.push_back(s);
        // Every new solid walks all those touched so far again, so an object wedged between
        // tiles is pushed several times in one call; the result depends on the solids' order.
        for (const GameObject* t : touched) {
            if (!overlaps(*t)) continue;
            const int a = t->right() - x;
            const int b = right() - t->x;
            const int dx = b < a ? -b : a;
            const int e = t->bottom() - y;
            const int f = bottom() - t->y;
            const int dy = f < e ? -f : e;
            if (std::abs(dx) >= std::abs(dy)) {
                if (dy != 0) vy = 0.0f;
                y += dy;
            } else {
                if (dx != 0) vx = 0.0f;
                x += dx;
            }
        }
    }
}
