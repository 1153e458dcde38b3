/*
 * Water scenery at depth -2 whose empty update keeps it from animating, falling or moving.
 */
#include "objects/Liquid.h"

Liquid::Liquid(int x, int y, const Image& image) : GameObject(x, y, image) { depth = -2; }

void Liquid::update() {}
