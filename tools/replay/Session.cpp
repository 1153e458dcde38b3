/*
 * Runs the real game frame by frame for the replay tools, and can save and restore its whole play
 * state. frame writes the held keys into SDL's key table, advances the virtual clock one period
 * and runs the game; afterFrame then updates the Tracker with entries, deaths and screen changes.
 * takeSnapshot copies the non-Block level objects by exact class, with camera, dialogue, clock,
 * keys, screen, tracker and, under Seeding::Once, the generator's table; restore rebuilds the map
 * when its objects differ and assigns each object back in place. EveryFrame reseeds rand() each
 * frame instead.
 */
#include "tools/replay/Session.h"

#include "core/Clock.h"
#include "objects/Bat.h"
#include "objects/Block.h"
#include "objects/Boss.h"
#include "objects/Boulder.h"
#include "objects/Crack.h"
#include "objects/Entrance.h"
#include "objects/Iceicle.h"
#include "objects/Liquid.h"
#include "objects/NPC.h"
#include "objects/Obstacle.h"
#include "objects/Orbo.h"
#include "objects/Square.h"
#include "objects/WalkerEnemy.h"
#include "objects/Whirlwind.h"
#include "core/KeyScript.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace replay {

namespace {
// glibc's rand() and random() share one generator whose default table is 128 bytes (its
// "TYPE_3"): a table of that size given to initstate() draws the same numbers as srand() would.
constexpr std::size_t GeneratorBytes = 128;

// Indexed by the game's state values: the code treats Splash to Credits as consecutive from 0, in
// this order.
const char* const StateNames[] = {"Splash", "Title", "Options", "Story", "Play", "Pause", "Credits"};

// Every concrete class a map can hold. A snapshot copies each object as its exact class, so a
// class missing here is reported rather than sliced.
template <class... Classes>
struct ClassList {
    // Tries each listed class in turn: the first equal to the object's exact type copy-constructs
    // the copy. With no match the copy stays null, which takeSnapshot reports.
    static std::unique_ptr<GameObject> clone(const GameObject& object) {
        std::unique_ptr<GameObject> copy;
        (void)((typeid(object) == typeid(Classes) &&
                (copy = std::make_unique<Classes>(static_cast<const Classes&>(object)), true)) ||
               ...);
        return copy;
    }
    // Copies through the exact class's assignment; false when the two types differ or the class is
    // not listed.
    static bool assign(GameObject& target, const GameObject& source) {
        if (typeid(target) != typeid(source)) return false;
        return ((typeid(source) == typeid(Classes) &&
                 (static_cast<Classes&>(target) = static_cast<const Classes&>(source), true)) ||
                ...);
    }
};
using LevelClasses = ClassList<GameObject, Orbo, Block, Entrance, Liquid, NPC, Bat, Boulder,
                               WalkerEnemy, Obstacle, Whirlwind, Iceicle, Crack, Square, Boss>;

// Status 3 keeps these failures apart from the command line's status 2: the play state cannot be
// rebuilt, so the run cannot go on.
[[noreturn]] void giveUp(const std::string& why) {
    std::fprintf(stderr, "rondivale-replay: %s\n", why.c_str());
    std::exit(3);
}
}  // namespace

struct Session::Snapshot {
    bool loaded = false;
    int map = 0;
    std::size_t objectCount = 0;
    // Each copy is paired with its index in the level's list; Blocks are not copied, so this can
    // hold fewer entries than objectCount.
    std::vector<std::pair<std::size_t, std::unique_ptr<GameObject>>> objects;
    // -1 when no object is the player.
    int playerIndex = -1;
    Camera view;
    DialogBox dialog;
    Uint32 clock = 0;
    int frames = 0;
    unsigned keys = 0;
    unsigned previousKeys = 0;
    int state = Splash;
    bool running = true;
    Tracker track;
    std::vector<std::int32_t> generator;  // seeded once: the generator's table, position included
};

const char* stateName(int state) {
    return state >= 0 && state <= Credits ? StateNames[state] : "?";
}

int stateFromName(const std::string& name) {
    for (int s = Splash; s <= Credits; ++s)
        if (name == StateNames[s]) return s;
    return -1;
}

// The map's file name without its directories and last extension: "data/first.map" gives "first".
std::string mapName(int index) {
    if (index < 0 || index >= level.getMapCount()) return "?";
    std::string path = level.getMapPath(index);
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) path = path.substr(slash + 1);
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

Session::Session(unsigned seed, Seeding seeding) : seed(seed), seeding(seeding) {}

// setstate() writes the position of the table it switches away from into that table's first
// word, and reads it back from the table it switches to: a copy of the table taken after a
// switch is the whole generator, and switching to a copy resumes it.
void Session::useOwnGenerator() {
    // Each table is 32 words of 4 bytes. The first initstate returns the table in use before, kept
    // for leaveOwnGenerator; the second leaves `generator` running, seeded identically to `spare`.
    generator.assign(GeneratorBytes / sizeof(std::int32_t), 0);
    spare.assign(GeneratorBytes / sizeof(std::int32_t), 0);
    outsideGenerator = initstate(seed, reinterpret_cast<char*>(spare.data()), GeneratorBytes);
    initstate(seed, reinterpret_cast<char*>(generator.data()), GeneratorBytes);
}

Session::~Session() {
    // The game is shut down before rand() gets its previous table back.
    shutdown();
    leaveOwnGenerator();
}

void Session::leaveOwnGenerator() {
    // Does nothing unless useOwnGenerator ran, so a second call is harmless.
    if (!outsideGenerator) return;
    setstate(outsideGenerator);
    outsideGenerator = nullptr;
}

bool Session::start(bool watch, std::string& error) {
    watching = watch;
    if (!watch) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
#ifndef __EMSCRIPTEN__
        // In WebAssembly SDL's dummy sound driver needs a thread it cannot have: under node the
        // tool plays into the silent browser sound device the node build provides.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
    }
    // The virtual clock starts at 0, so the game's timing depends only on the frames played.
    Clock::useVirtual(0);
    if (!app.startup()) {
        error = app.errorMessage();
        app.shutdown();
        return false;
    }
    started = true;
    // Only a session that started SDL itself shuts the app down; startOnRunningSdl leaves that to
    // SDL's owner.
    ownsSdl = true;
    createEverything();
    return true;
}

void Session::startOnRunningSdl() {
    Clock::useVirtual(0);
    started = true;
    ownsSdl = false;
    createEverything();
}

void Session::createEverything() {
    // After start-up, which seeds from the clock: rondivale-record --seed seeds here too.
    if (seeding == Seeding::Once) useOwnGenerator();
    app.createResources();
    game.state = Splash;
    game.running = true;
    setKeys(0);
    // Two updates with no keys held, so the first frame sees neither a held key nor a fresh press.
    input.update();
    input.update();
}

void Session::shutdown() {
    if (!started) return;
    started = false;
    if (ownsSdl) app.shutdown();
}

void Session::setKeys(unsigned mask) {
    int count = 0;
    Uint8* state = SDL_GetKeyState(&count);
    for (int bit = 0; bit < KeyCount; ++bit) {
        const int symbol = keySymbol(bit);
        // Keys whose SDL symbol lies beyond the table SDL reports are left out.
        if (symbol < count) state[symbol] = (mask & (1u << bit)) ? 1 : 0;
    }
}

void Session::frame(unsigned mask, bool draw) {
    // Frame 10 under seed 7 always draws after srand(17), whatever the frames before it drew.
    if (seeding == Seeding::EveryFrame) std::srand(seed + static_cast<unsigned>(frames));
    previousKeys = keys;
    keys = mask;
    setKeys(mask);
    Clock::advance(App::FramePeriod);
    // With draw, the whole app.frame runs; without, only the input update and app.updateScreen.
    if (draw) {
        app.frame();
    } else {
        input.update();
        app.updateScreen();
    }
    // Watching waits one frame period of real time, so the play can be followed on screen.
    if (watching) SDL_Delay(App::FramePeriod);
    ++frames;
    afterFrame();
}

void Session::enterMap(int index) {
    // Under Seeding::Once every map entered starts its numbers from the same seed.
    if (seeding == Seeding::Once) std::srand(seed);
    level.loadMap(index);
    dialogBox.clearShown();
    game.state = Play;
    track.previousState = Play;
    track.previousMap = index;
    // The entry is recorded here; the next afterFrame finds Play on this same map and does not
    // count it again.
    track.mapsEntered.push_back(index);
    track.heroAlive = level.getPlayer() != nullptr;
    track.entries = level.getEntryCount();
    say("map " + std::to_string(index) + " " + mapName(index) + " entered");
}

void Session::say(const std::string& line) {
    // Nothing is said without a log callback.
    if (log) log("frame " + std::to_string(frames) + ": " + line);
}

void Session::afterFrame() {
    track.diedThisFrame = false;
    track.enteredThisFrame = false;
    const int state = game.state;
    if (state == Play && level.isLoaded()) {
        const int map = level.getCurrentMap();
        const Orbo* hero = level.getPlayer();
        // Play is entered from the story ("New") or the title menu ("Load"); coming back from
        // the pause menu continues the same map.
        const bool entered = (track.previousState != Play && track.previousState != Pause) ||
                             map != track.previousMap;
        if (entered) {
            track.enteredThisFrame = true;
            track.mapsEntered.push_back(map);
            say("map " + std::to_string(map) + " " + mapName(map) + " entered");
        } else if (hero && track.heroAlive) {
            // The same map built again while the hero was alive: it fell out of the map.
            const bool rebuilt = level.getEntryCount() != track.entries;
            if (hero->isDead() || rebuilt) {
                track.diedThisFrame = true;
                ++track.deaths;
                // After a rebuild the position recorded at the end of the previous frame is used,
                // the last before the map was built again.
                track.deathX = rebuilt ? track.lastX : hero->x;
                track.deathY = rebuilt ? track.lastY : hero->y;
                say("death on map " + std::to_string(map) + " at x " + std::to_string(track.deathX) +
                    ", y " + std::to_string(track.deathY) + (rebuilt ? " (fell out of the map)" : ""));
            }
        }
        // Cleared once the hero dies, so one death is counted once however many frames the hero
        // stays dead.
        track.heroAlive = hero && !hero->isDead();
        track.entries = level.getEntryCount();
        if (hero) {
            track.lastX = hero->x;
            track.lastY = hero->y;
        }
        track.previousMap = map;
    }
    if (state != track.previousState) say(std::string("screen ") + stateName(state));
    track.previousState = state;
}

std::shared_ptr<const Session::Snapshot> Session::takeSnapshot() const {
    auto shot = std::make_shared<Snapshot>();
    shot->loaded = level.isLoaded();
    shot->map = level.getCurrentMap();
    const std::vector<GameObject*>& objects = level.getObjects();
    shot->objectCount = objects.size();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const GameObject& object = *objects[i];
        // Blocks are not copied, and restore leaves them as they stand.
        if (typeid(object) == typeid(Block)) continue;
        std::unique_ptr<GameObject> copy = LevelClasses::clone(object);
        if (!copy) giveUp(std::string("cannot copy a level object of class ") + typeid(object).name());
        // The player is kept by index, since the level must point to its own object and not to the
        // copy.
        if (objects[i] == level.getPlayer()) shot->playerIndex = static_cast<int>(i);
        shot->objects.emplace_back(i, std::move(copy));
    }
    shot->view = camera;
    shot->dialog = dialogBox;
    shot->clock = Clock::ticks();
    shot->frames = frames;
    shot->keys = keys;
    shot->previousKeys = previousKeys;
    shot->state = game.state;
    shot->running = game.running;
    shot->track = track;
    if (seeding == Seeding::Once) {
        // Switching away makes setstate store the generator's position in its table's first word;
        // the table copied then is the whole generator, and switching back draws no number.
        setstate(reinterpret_cast<char*>(spare.data()));
        shot->generator = generator;
        setstate(reinterpret_cast<char*>(generator.data()));
    }
    return shot;
}

void Session::restore(const Snapshot& shot) {
    // The same map, loaded or not, the same object count and the same exact class at every copied
    // index.
    auto sameShape = [&] {
        const std::vector<GameObject*>& objects = level.getObjects();
        if (level.isLoaded() != shot.loaded || level.getCurrentMap() != shot.map ||
            objects.size() != shot.objectCount)
            return false;
        for (const auto& entry : shot.objects) {
            const GameObject& now = *objects[entry.first];
            const GameObject& then = *entry.second;
            if (typeid(now) != typeid(then)) return false;
        }
        return true;
    };
    if (!sameShape()) {
        // Loading the map once rebuilds its objects; if they still differ, the run cannot go on.
        if (shot.loaded) level.loadMap(shot.map);
        else level.unload();
        if (!sameShape()) giveUp("the map " + mapName(shot.map) + " no longer builds the same objects");
    }
    const std::vector<GameObject*>& objects = level.getObjects();
    for (const auto& entry : shot.objects) LevelClasses::assign(*objects[entry.first], *entry.second);
    // The level points to its own object at the saved index, which has just been overwritten with
    // the copy.
    if (shot.playerIndex >= 0) level.setPlayer(static_cast<Orbo*>(objects[shot.playerIndex]));
    camera = shot.view;
    camera.setTarget(shot.playerIndex >= 0 ? level.getPlayer() : nullptr);
    dialogBox = shot.dialog;
    Clock::useVirtual(shot.clock);
    // Two updates, the earlier keys first, so input ends with the snapshot's earlier keys behind
    // its current ones.
    setKeys(shot.previousKeys);
    input.update();
    setKeys(shot.keys);
    input.update();
    frames = shot.frames;
    keys = shot.keys;
    previousKeys = shot.previousKeys;
    game.state = shot.state;
    game.running = shot.running;
    track = shot.track;
    // The level counts every entry, those of abandoned branches too.
    track.entries = level.getEntryCount();
    // Skipped when the snapshot holds no generator table.
    if (seeding == Seeding::Once && shot.generator.size() == generator.size()) {
        // Switching away first: the copy is made into a table not in use, and switching back reads
        // the snapshot's position from its first word.
        setstate(reinterpret_cast<char*>(spare.data()));
        std::memcpy(generator.data(), shot.generator.data(), GeneratorBytes);
        setstate(reinterpret_cast<char*>(generator.data()));
    }
}

}  // namespace replay
