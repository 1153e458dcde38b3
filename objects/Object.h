#ifndef RONDIVALE_OBJECTS_OBJECT_H
#define RONDIVALE_OBJECTS_OBJECT_H

// A position: level pixels for level objects, screen pixels for texts and widgets.
class Object {
public:
    Object() = default;
    Object(int x, int y) : x(x), y(y) {}

    int x = 0;
    int y = 0;
};

#endif
