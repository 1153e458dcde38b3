#include "objects/Square.h"

#include "core/Random.h"

Square::Square(int x, int y, const Image& image) : GameObject(x, y, image) { vx = Speed; }

void Square::update() {
    // Draws are taken only in the states that use them, so a stopped square draws nothing.
    if (squareState == 0 && randomInt(0, TurnLeftRange) == 1) {
        vx = -Speed;
        squareState = 1;
    }
    if (squareState == 1 && randomInt(0, TurnRightRange) == 1) {
        vx = Speed;
        squareState = 0;
    }
    if (isFree(x + GroundProbe, y + GroundProbe)) {
        vx = 0.0f;
        squareState = 2;
    }
    GameObject::update();
    collide();
}
