// A gamepad for the end-to-end test, loaded into the real game with LD_PRELOAD: SDL2's virtual
// game controller, plugged in through the very SDL2 that sdl12-compat drives, before the game
// starts SDL; then pressed from a script, frame by frame, on the game's own thread.
//
// The script ($RONDIVALE_VIRTUAL_PAD_SCRIPT) has one command per line, '#' starting a comment:
//   wait N             N frames
//   press BUTTON...    holds buttons: a b start up down left right (the d-pad)
//   release BUTTON...  lets them go
//   stick X Y          the left stick's axes, -32768..32767
//   shot FILE.bmp      saves the frame just drawn
//   await FILE         lets frames go by, pressing nothing, until FILE exists: the test's way
//                      to hold the script until it has seen what it waits for (a window's
//                      new size) however slowly the machine runs
//   quit               closes the game as the window's close button does
// A frame is one SDL_Flip: a command given at one flip is seen by the game's next frame.

#include <SDL/SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// SDL2's values, which SDL 1.2's header does not have.
constexpr Uint32 Sdl2InitJoystick = 0x00000200;
constexpr int Sdl2JoystickTypeGameController = 1;
constexpr int Sdl2ButtonCount = 15;  // SDL_CONTROLLER_BUTTON_MAX before SDL 2.0.14's extras
constexpr int Sdl2AxisCount = 6;

using InitSubSystem = int (*)(Uint32);
using AttachVirtual = int (*)(int, int, int, int);
using OpenJoystick = void* (*)(int);
using SetVirtualButton = int (*)(void*, int, Uint8);
using SetVirtualAxis = int (*)(void*, int, Sint16);
using GetError = const char* (*)();

void* pad = nullptr;
SetVirtualButton setButton = nullptr;
SetVirtualAxis setAxis = nullptr;
std::vector<std::string> script;
std::size_t next = 0;
int waiting = 0;
long frame = 0;
std::string awaited;  // a file the script waits for; empty when it waits for none

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "virtual pad: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

template <class F>
F sdl2(void* library, const char* name) {
    void* f = dlsym(library, name);
    if (!f) die(std::string("SDL2 has no ") + name);
    return reinterpret_cast<F>(f);
}

template <class F>
F sdl12(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) die(std::string("SDL 1.2 has no ") + name);
    return reinterpret_cast<F>(f);
}

void plugIn() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
    if (!library) die(std::string("no SDL2: ") + dlerror());
    const GetError error = sdl2<GetError>(library, "SDL_GetError");
    if (sdl2<InitSubSystem>(library, "SDL_InitSubSystem")(Sdl2InitJoystick) != 0)
        die(std::string("SDL2's joysticks: ") + error());
    const int index = sdl2<AttachVirtual>(library, "SDL_JoystickAttachVirtual")(
        Sdl2JoystickTypeGameController, Sdl2AxisCount, Sdl2ButtonCount, 0);
    if (index < 0) die(std::string("attaching: ") + error());
    pad = sdl2<OpenJoystick>(library, "SDL_JoystickOpen")(index);
    if (!pad) die(std::string("opening: ") + error());
    setButton = sdl2<SetVirtualButton>(library, "SDL_JoystickSetVirtualButton");
    setAxis = sdl2<SetVirtualAxis>(library, "SDL_JoystickSetVirtualAxis");

    const char* path = std::getenv("RONDIVALE_VIRTUAL_PAD_SCRIPT");
    if (!path) die("RONDIVALE_VIRTUAL_PAD_SCRIPT is not set");
    std::ifstream in(path);
    if (!in) die(std::string("cannot read ") + path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t") != std::string::npos) script.push_back(line);
    }
}

int button(const std::string& name) {
    static const std::map<std::string, int> buttons = {
        {"a", 0}, {"b", 1}, {"start", 6}, {"up", 11}, {"down", 12}, {"left", 13}, {"right", 14}};
    const auto it = buttons.find(name);
    if (it == buttons.end()) die("no button " + name);
    return it->second;
}

void run(const std::string& line, SDL_Surface* surface) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::fprintf(stderr, "virtual pad: frame %ld: %s\n", frame, line.c_str());
    if (command == "wait") {
        words >> waiting;
    } else if (command == "press" || command == "release") {
        for (std::string name; words >> name;) setButton(pad, button(name), command == "press");
    } else if (command == "stick") {
        int x = 0, y = 0;
        words >> x >> y;
        setAxis(pad, 0, static_cast<Sint16>(x));
        setAxis(pad, 1, static_cast<Sint16>(y));
    } else if (command == "shot") {
        std::string file;
        words >> file;
        using RWFromFile = SDL_RWops* (*)(const char*, const char*);
        using SaveBmp = int (*)(SDL_Surface*, SDL_RWops*, int);
        if (sdl12<SaveBmp>("SDL_SaveBMP_RW")(surface, sdl12<RWFromFile>("SDL_RWFromFile")(file.c_str(), "wb"), 1) != 0)
            die("cannot write " + file);
    } else if (command == "await") {
        words >> awaited;
    } else if (command == "quit") {
        SDL_Event quit;
        quit.type = SDL_QUIT;
        sdl12<int (*)(SDL_Event*)>("SDL_PushEvent")(&quit);
    } else {
        die("cannot read the line: " + line);
    }
}
}  // namespace

extern "C" int SDL_Init(Uint32 flags) {
    plugIn();
    return sdl12<int (*)(Uint32)>("SDL_Init")(flags);
}

extern "C" int SDL_Flip(SDL_Surface* surface) {
    ++frame;
    if (waiting > 0) --waiting;
    struct stat info;
    if (!awaited.empty() && stat(awaited.c_str(), &info) == 0) {
        std::fprintf(stderr, "virtual pad: frame %ld: %s is there\n", frame, awaited.c_str());
        awaited.clear();
    }
    while (waiting == 0 && awaited.empty() && next < script.size()) run(script[next++], surface);
    return sdl12<int (*)(SDL_Surface*)>("SDL_Flip")(surface);
}
