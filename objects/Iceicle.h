#ifndef RONDIVALE_OBJECTS_ICEICLE_H
#define RONDIVALE_OBJECTS_ICEICLE_H

#include "objects/Boulder.h"

// An icicle hanging where it was placed: it falls like a boulder, but only when the hero comes
// right beneath it, lands on the first solid just below its tip, and makes no sound.
class Iceicle : public Boulder {
public:
    Iceicle(int x, int y, const Image& image);
};

#endif
