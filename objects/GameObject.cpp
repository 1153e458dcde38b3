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
    const bool free = !level.solidIndex().holds(px, py);
    if (SolidWatch* watch = level.getSolidWatch()) watch->probed(px, py, free);
    return free;
}

bool GameObject::belowMap() const { return y > level.getHeight() + 16; }

void GameObject::pushOut(const std::vector<const GameObject*>& touched) {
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

void GameObject::collide() {
    // The rule: visit the solids in list order; append each one this object overlaps (where it
    // is at that moment) to `touched`, and after every visited solid walk all of `touched`
    // again, pushing out of each entry still overlapped. The order matters: an object wedged
    // between tiles is pushed several times in one call.
    //
    // While no entry of `touched` is overlapped, a walk changes nothing, so the solids up to
    // the next one overlapped are skipped through the level's index. After a walk that leaves
    // an entry overlapped, the next walk may move the object again: the solids are then
    // visited one by one, as the rule says, until the object settles. A wedged object that
    // never settles is walked to the end of the list; even on the largest map that is a small
    // part of a frame, so it is not cut short.
    const std::vector<GameObject*>& solids = level.getSolids();
    if (solids.empty()) return;
    const int fromX = x, fromY = y;
    const float fromVx = vx, fromVy = vy;
    const SolidIndex& index = level.solidIndex();
    const std::size_t count = solids.size();
    std::vector<const GameObject*> touched;
    std::size_t next = 0;  // the position in the list of the next solid to visit
    bool settled = true;   // no entry of touched is overlapped
    while (next < count) {
        if (settled) {
            next = index.firstOverlapped(*this, next);
            if (next >= count) break;
            touched.push_back(solids[next]);
        } else if (overlaps(*solids[next])) {
            touched.push_back(solids[next]);
        }
        ++next;
        pushOut(touched);
        settled = true;
        for (const GameObject* t : touched) settled = settled && !overlaps(*t);
    }
    if (SolidWatch* watch = level.getSolidWatch()) watch->pushedOut(*this, fromX, fromY, fromVx, fromVy);
}
