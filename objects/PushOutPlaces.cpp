/*
 * Remembers the latest places in a ring of Remembered entries, dropping the oldest when full;
 * repeatOf finds a loop and placeAt jumps along it.
 */
#include "objects/PushOutPlaces.h"

#include "objects/GameObject.h"

int PushOutPlaces::repeatOf(std::size_t order, int x, int y) {
    for (std::size_t i = 0; i < count; ++i) {
        const Place& p = at(i);
        if (p.x == x && p.y == y) {
            loopLength = count - i;
            return static_cast<int>(order - p.order);
        }
    }
    if (count == Remembered) {
        first = (first + 1) % Remembered;
        --count;
    }
    places[(first + count) % Remembered] = Place{order, x, y};
    ++count;
    return 0;
}

void PushOutPlaces::placeAt(int phase, GameObject& object) const {
    // With count 5 and loopLength 3, phase 0 reads entry 2, the place that repeated.
    const Place& p = at(count - loopLength + static_cast<std::size_t>(phase));
    object.x = p.x;
    object.y = p.y;
}
