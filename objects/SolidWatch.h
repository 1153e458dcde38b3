#ifndef RONDIVALE_OBJECTS_SOLIDWATCH_H
#define RONDIVALE_OBJECTS_SOLIDWATCH_H

class GameObject;

// Sees every probe and push-out against the level's solids as it is answered (set on the
// level; tests check each answer of the index against a scan of the whole solid list).
class SolidWatch {
public:
    virtual ~SolidWatch() = default;
    // isFree(px, py) answered `free`.
    virtual void probed(int px, int py, bool free) = 0;
    // `mover` was pushed out by collide from where it was with the velocity it had.
    virtual void pushedOut(const GameObject& mover, int fromX, int fromY, float fromVx,
                           float fromVy) = 0;
};

#endif
