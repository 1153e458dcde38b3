#ifndef RONDIVALE_APP_LEAKSUPPRESSIONS_H
#define RONDIVALE_APP_LEAKSUPPRESSIONS_H

// Included once by each program's main file. Under LeakSanitizer: sdl12-compat keeps the video
// surface of SDL_SetVideoMode allocated after SDL_Quit. SDL2's frames carry no frame pointers,
// so the report stops inside libSDL2 and can only be matched by the library's name. Leaked
// objects of the game itself are still reported: they are allocated from the game's own code.
// In a real window SDL2 also opens a D-Bus connection that it never closes; the blocks that hang
// off it unwind into no known frame and are attributed to the sanitizer runtime.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\nleak:libubsan.so\n";
}

#endif
