#ifndef RONDIVALE_OBJECTS_GAMEOBJECT_H
#define RONDIVALE_OBJECTS_GAMEOBJECT_H

#include "objects/Motion.h"
#include "objects/VisualObject.h"

#include <cstddef>

// A visual object that moves by its own velocity and gravity once per frame. Speeds are pixels
// per frame; positions move by the velocity truncated toward zero.
class GameObject : public VisualObject {
public:
    GameObject() = default;
    GameObject(int x, int y, const Image& image, int frameWidth);
    GameObject(int x, int y, const Image& image);
    // Level objects are deleted through base pointers.
    virtual ~GameObject() = default;

    // Once per frame: animate, remember the position, fall by gravity, move.
    virtual void update();

    int getPrevX() const { return prevX; }
    int getPrevY() const { return prevY; }

    // The collision queries against the level's solids. The argument's box is shrunk by one
    // pixel on its right and bottom; callers ask on the moving or hostile object.
    bool overlaps(const GameObject& other) const;
    bool containsPoint(int px, int py) const;
    bool isFree(int px, int py) const;
    bool belowMap() const;
    // Pushes this object out of every solid it overlaps along the axis of least penetration
    // (motion::collide over the level's solids).
    void collide();

    // The box, velocity and gravity that the motion of one frame works on, and their return.
    motion::Body body() const;
    void setBody(const motion::Body& b);
    // Where a falling object stops, far under the level's bottom edge.
    static int floorOfTheWorld();

    int right() const { return x + frameWidth; }
    int bottom() const { return y + image.getHeight(); }
    int height() const { return image.getHeight(); }

    float vx = 0.0f;
    float vy = 0.0f;
    float gravity = 0.0f;

protected:
    int prevX = 0;
    int prevY = 0;
};

// The level's solids as the terrain of motion::collide and the hero's step; probes go through
// `self`'s isFree, so a solid watch sees them.
struct LevelTerrain {
    const GameObject& self;
    bool free(int px, int py) const;
    std::size_t count() const;
    motion::Box box(std::size_t i) const;
    std::size_t firstOverlapped(const motion::Body& b, std::size_t from) const;
    void pushedOut(const motion::Body& from, const motion::Body& to) const;
};

#endif
