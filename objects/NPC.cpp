/*
 * Builds a villager as a plain GameObject with the inherited update.
 */
#include "objects/NPC.h"

NPC::NPC(int x, int y, const Image& image) : GameObject(x, y, image) {}
