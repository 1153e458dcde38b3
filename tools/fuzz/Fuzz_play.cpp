// Play on a fuzzed map. The input is the map file, then a zero byte, then the keys: the first
// key byte chooses which of the eighteen places in the map list the map is entered as (so the
// music and the dialogue scenes of every map are met), and each further byte holds the keys of
// one frame (cycled when fewer than the frames). The real frame runs 100 times on the virtual
// clock, with every screen reachable by the keys: pause, options, title, story and credits.

#include "FuzzSupport.h"
#include "app/Globals.h"
#include "core/Clock.h"
#include "objects/Orbo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int MapCount = 18;
constexpr int Frames = 100;

App* app = nullptr;
std::string mapPath;
Background sky;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string dir = fuzz::enterScratchDir("play");
    app = &fuzz::startGame(true);
    mapPath = dir + "/fuzzed.map";
    sky = Background("res/backgrounds/sky.png");
    // Every place in the list is the fuzzed map, so an exit leads into it again.
    level.clear();
    for (int i = 0; i < MapCount; ++i) level.addMap(mapPath, sky);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* zero =
        static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t mapSize = zero ? static_cast<std::size_t>(zero - data) : size;
    const std::uint8_t* keys = zero ? zero + 1 : data + size;
    std::size_t keyCount = static_cast<std::size_t>(data + size - keys);
    const int start = keyCount > 0 ? keys[0] % MapCount : 0;
    if (keyCount > 0) {
        ++keys;
        --keyCount;
    }
    fuzz::writeBytes(mapPath, data, mapSize);

    // The same start for every input: what happens depends on the input alone.
    std::srand(1);
    Clock::useVirtual(0);
    fuzz::holdKeys(0);
    input.update();
    input.update();
    dialogBox.clearShown();
    dialogBox.setVisible(false);
    camera.reset();
    autosave = true;
    game.running = true;
    game.state = Play;
    level.loadMap(start);

    for (int frame = 0; frame < Frames && game.running; ++frame) {
        fuzz::holdKeys(keyCount > 0 ? keys[static_cast<std::size_t>(frame) % keyCount] : 0);
        Clock::advance(App::FramePeriod);
        if (!app->frame()) std::abort();
        // The camera never follows a hero of a map that is gone.
        const GameObject* hero = level.getPlayer();
        if (camera.getTarget() && camera.getTarget() != hero) std::abort();
    }
    fuzz::holdKeys(0);
    level.unload();
    return 0;
}
