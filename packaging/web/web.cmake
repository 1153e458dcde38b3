# The browser's program: rondivale.js, rondivale.wasm and rondivale.data (res/, preloaded into
# the program's own file system at /res, as the game opens "res/..." from the folder it starts
# in, which is "/"). The libraries are the static ones scripts/web_libs.sh builds into the prefix
# named by CMAKE_PREFIX_PATH.
set_target_properties(rondivale PROPERTIES SUFFIX .js)
list(GET CMAKE_PREFIX_PATH 0 RONDIVALE_WEB_PREFIX)
# The game includes <SDL/SDL.h>: the prefix's include folder has to come before emscripten's
# own, which holds an SDL/ folder of its own (a different SDL 1).
target_include_directories(rondivale_game BEFORE PUBLIC ${RONDIVALE_WEB_PREFIX}/include)
foreach(lib SDL2 png16 z freetype vorbisfile vorbis ogg)
  target_link_libraries(rondivale PRIVATE ${RONDIVALE_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
target_link_options(rondivale PRIVATE
  # The game's loop waits for the next frame in SDL_Delay: asyncify turns that into a return to
  # the browser, so the loop runs unchanged.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # Quit ends main, and with it the program: the page then shows its ending.
  -sEXIT_RUNTIME=1
  # No JS library of emscripten's own SDL: a function the real SDL lacks fails the link.
  -sAUTO_JS_LIBRARIES=0 -lGL -lEGL -lhtml5 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]"
  --preload-file ${CMAKE_SOURCE_DIR}/res@/res)
# SDL2's sound calls these JS functions of emscripten's, which 3.1.6 cannot be told from the C
# side. Given here, as the linker flags are written unquoted: a target's options would have the
# "$" escaped.
string(APPEND CMAKE_EXE_LINKER_FLAGS
  " -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]")
