#ifndef RONDIVALE_OBJECTS_PUSHOUTPLACES_H
#define RONDIVALE_OBJECTS_PUSHOUTPLACES_H

#include <cstddef>

class GameObject;

// The places where an object being pushed out of the solids (GameObject::collide) stood before
// each of the latest visits of a solid, since one was last appended to its touched list. Once
// a place comes back, the object goes round the same loop of places at every further visit
// until another solid is appended, so collide can skip ahead.
class PushOutPlaces {
public:
    static constexpr std::size_t Remembered = 16;  // places kept to find a loop among them

    void clear() { count = 0; }
    // Notes that the object stands at (x, y) before visiting position `order` of the solid
    // list. If it stood there before an earlier remembered visit, returns the length of the
    // loop (and notes nothing), otherwise 0. The orders noted since the last clear follow on
    // from one another.
    int repeatOf(std::size_t order, int x, int y);
    // Puts the object where it stood `phase` visits into the loop that repeatOf found.
    void placeAt(int phase, GameObject& object) const;

private:
    struct Place {
        std::size_t order;
        int x, y;
    };
    const Place& at(std::size_t i) const { return places[(first + i) % Remembered]; }

    Place places[Remembered] = {};
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t loopLength = 0;
};

#endif
