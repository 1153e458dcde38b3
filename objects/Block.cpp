/*
 * A terrain tile built from a position and a picture, adding no behaviour of its own to
 * GameObject.
 */
#include "objects/Block.h"

Block::Block(int x, int y, const Image& image) : GameObject(x, y, image) {}
