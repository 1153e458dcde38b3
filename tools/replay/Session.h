#ifndef RONDIVALE_TOOLS_REPLAY_SESSION_H
#define RONDIVALE_TOOLS_REPLAY_SESSION_H

// The real game, stepped frame by frame without pacing: the program's own start-up and
// resources, the virtual clock advanced 33 ms per frame, and the standard random generator
// reseeded from the frame number at the start of every frame, so the state at any frame
// depends on the keys alone and a saved state can be resumed exactly.
// Seeded once instead, the generator runs as in the game: seeded with the session's seed at
// start-up (the game then seeds a whole game's run itself at "New") and at the start of each
// map entered; snapshots then carry the generator's state, so a route found this way is one
// a run seeded once (rondivale --record) plays too.

#include "app/App.h"
#include "app/Globals.h"
#include "objects/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace replay {

// What the replay reports: the maps entered and the hero's deaths. A death is the hero
// turning dead, or the hero being replaced by a rebuild of the same map (a fall out of it).
struct Tracker {
    int previousState = Splash;
    int previousMap = -1;
    bool heroAlive = false;
    int deaths = 0;
    std::vector<int> mapsEntered;
    bool diedThisFrame = false;
    bool enteredThisFrame = false;
    int lastX = 0;  // the hero's position after the last frame of play, px
    int lastY = 0;
    long entries = 0;  // the level's count of maps entered or rebuilt, after the last frame
    int deathX = 0;  // where the last death happened, px
    int deathY = 0;
};

// How the standard random generator is seeded; see the top of this file.
enum class Seeding { EveryFrame, Once };

class Session {
public:
    explicit Session(unsigned seed = 1, Seeding seeding = Seeding::EveryFrame);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up and every resource, on the virtual clock from 0. With a real display the
    // frames are paced at the game's period so they can be watched; otherwise the dummy
    // video and audio drivers are used.
    bool start(bool watch, std::string& error);
    // For a process that has started SDL, the display, SDL_ttf and the audio device itself
    // (the tests): only the resources are created, and shutdown leaves SDL alone.
    void startOnRunningSdl();
    void shutdown();

    // One frame 33 ms after the previous one with exactly these keys held (KeyBit masks).
    // Without drawing only the input and the update run, which is all that changes the game.
    void frame(unsigned keys, bool draw = true);

    // Play map `index` from its start, as after the story, without the screens before it.
    // Seeded once, the generator is seeded with the session's seed first, as the game seeds
    // an attempt at a map played on its own with the run's seed.
    void enterMap(int index);

    int frameNumber() const { return frames; }
    unsigned heldKeys() const { return keys; }
    const Tracker& tracker() const { return track; }
    App& application() { return app; }

    // Receives a line for every map entered, every death and every change of screen.
    std::function<void(const std::string&)> log;

    // A saved play state; see takeSnapshot.
    struct Snapshot;
    // Everything the next frames of play depend on: every object of the level except the
    // terrain blocks (which never change), the player, the camera, the dialogue box, the
    // clock, the keys of the last two frames, the frame number (and so the random state),
    // the screen and the tracker; seeded once, the generator's state too.
    std::shared_ptr<const Snapshot> takeSnapshot() const;
    // Puts the state back. The level's own objects are overwritten in place, so the object
    // list and the solids keep their order; if the map was left or rebuilt meanwhile it is
    // entered again first (a rebuild orders its objects exactly as before).
    void restore(const Snapshot& snapshot);

private:
    void createEverything();
    void setKeys(unsigned mask);
    void afterFrame();
    void say(const std::string& line);
    void useOwnGenerator();
    void leaveOwnGenerator();

    App app;
    unsigned seed;
    Seeding seeding;
    // Seeded once, rand() draws from `generator`, a table of glibc's generator of the size its
    // own has (so the numbers are the same); `spare` is switched to while it is copied in.
    // (Mutable: a snapshot switches between them to copy the table, and leaves them as they were.)
    mutable std::vector<std::int32_t> generator;
    mutable std::vector<std::int32_t> spare;
    char* outsideGenerator = nullptr;  // the table rand() drew from before, put back at the end
    int frames = 0;
    unsigned keys = 0;
    unsigned previousKeys = 0;
    bool started = false;
    bool ownsSdl = false;
    bool watching = false;
    Tracker track;
};

const char* stateName(int state);
int stateFromName(const std::string& name);
std::string mapName(int index);

}  // namespace replay

#endif
