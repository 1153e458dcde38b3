#ifndef RONDIVALE_OBJECTS_NPC_H
#define RONDIVALE_OBJECTS_NPC_H

#include "objects/GameObject.h"

// A villager. The conversations are driven by the dialogue script, not by the villager.
class NPC : public GameObject {
public:
    NPC(int x, int y, const Image& image);
};

#endif
