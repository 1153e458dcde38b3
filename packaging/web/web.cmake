# The browser's program: rondivale.js, rondivale.wasm and rondivale.data (res/, preloaded into
# the program's own file system at /res, as the game opens "res/..." from the folder it starts
# in, which is "/"). The libraries are the static ones scripts/web_libs.sh builds into the prefix
# named by CMAKE_PREFIX_PATH.
set_target_properties(rondivale PROPERTIES SUFFIX .js)
list(GET CMAKE_PREFIX_PATH 0 RONDIVALE_WEB_PREFIX)
# The game includes <SDL/SDL.h>: the prefix's include folder has to come before emscripten's
# own, which holds an SDL/ folder of its own (a different SDL 1).
target_include_directories(rondivale_game BEFORE PUBLIC ${RONDIVALE_WEB_PREFIX}/include)
set(RONDIVALE_WEB_LIBRARIES)
foreach(lib SDL2 png16 z freetype vorbisfile vorbis ogg)
  list(APPEND RONDIVALE_WEB_LIBRARIES ${RONDIVALE_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
target_link_libraries(rondivale PRIVATE ${RONDIVALE_WEB_LIBRARIES})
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
  # The page's touch controls hold the pad's buttons through this one (app/App.h).
  "-sEXPORTED_FUNCTIONS=[_main,_rondivale_touch_pad]"
  --preload-file ${CMAKE_SOURCE_DIR}/res@/res)
# SDL2's sound calls these JS functions of emscripten's, which 3.1.6 cannot be told from the C
# side. Given here, as the linker flags are written unquoted: a target's options would have the
# "$" escaped.
string(APPEND CMAKE_EXE_LINKER_FLAGS
  " -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]")

# The benchmark and the replay tool in WebAssembly under node, to compare the web build's frame
# work and pictures with the native ones (docs/performance.md); never part of the site. They
# read res/ and write their files through node, from the folder they are started in (paths
# given to them are relative to it; packaging/web/node-pre.js).
# usage: node build-web/game/rondivale-bench-node.js [options]   (from the project root)
set(RONDIVALE_NODE_OPTIONS -lnodefs.js -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536   # as in the page: the same code runs
  -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=1 -sAUTO_JS_LIBRARIES=0 -lGL -lEGL -lhtml5
  --pre-js ${CMAKE_SOURCE_DIR}/packaging/web/node-pre.js)
add_executable(rondivale-bench-node EXCLUDE_FROM_ALL tools/bench/Bench.cpp)
add_executable(rondivale-replay-node EXCLUDE_FROM_ALL tools/replay/main.cpp
  tools/replay/PngWriter.cpp tools/replay/RouteSearch.cpp
  tools/replay/Session.cpp)  # the options' reading comes with the game
foreach(tool rondivale-bench-node rondivale-replay-node)
  set_target_properties(${tool} PROPERTIES SUFFIX .js
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/web/node-pre.js)
  target_link_libraries(${tool} PRIVATE rondivale_game ${RONDIVALE_WEB_LIBRARIES})
  target_link_options(${tool} PRIVATE ${RONDIVALE_NODE_OPTIONS})
endforeach()
