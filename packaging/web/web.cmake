# The browser's program: rondivale.js, rondivale.wasm and rondivale.data (res/, but for what
# comes later, see below; preloaded into the program's own file system at /res, as the game opens "res/..." from the folder it starts
# in, which is "/"). The libraries are the static ones scripts/web_libs.sh builds into the prefix
# named by CMAKE_PREFIX_PATH.
set_target_properties(rondivale PROPERTIES SUFFIX .js)
# Asyncify makes every function that might be on the stack during a wait able to stop and go on,
# which costs code: these libraries' functions never are (the game waits only in SDL_Delay and
# for a late file, core/LateFiles.h, never from inside a font, picture or sound decoder), so
# they are left as they are; 5 % less to download.
set(RONDIVALE_WEB_NEVER_WAITS [=[-sASYNCIFY_REMOVE=["FT_*","ft_*","tt_*","TT_*","af_*","ps_*","cff_*","t1_*","T1_*","sfnt_*","gray_*","Ins_*","vorbis_*","_vorbis*","ov_*","ogg*","mdct_*","drft_*","png_*","inflate*","crc32*","adler32*"]]=])

# rondivale.data holds what the page waits for before the first logo: res/ without the music
# and the sound effects, with the fonts cut down to the characters the game writes (Basic Latin
# and Latin-1; drawn pixel for pixel as with the whole fonts, whose other 5000 glyphs are 0.7 MB
# gzipped). The music, 3.5 MB of the site's 4.8 MB gzipped, and the effects are fetched by the
# page while the player is on the logos (packaging/web/loader.js, from the site's res/music/ and
# res/sounds/; core/LateFiles.h).
# Debian's python3-fonttools (scripts/web_build.sh installs it) cuts the fonts.
set(RONDIVALE_WEB_FONT_CHARACTERS "U+0020-007E,U+00A0-00FF")
set(RONDIVALE_WEB_FONTS)
foreach(font verdana verdanab)
  set(cut ${CMAKE_BINARY_DIR}/web-fonts/${font}.ttf)
  add_custom_command(OUTPUT ${cut}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
    # Everything a glyph is drawn from is kept: its hinting, the kerning pairs and the layout.
    COMMAND /usr/bin/python3 -m fontTools.subset ${CMAKE_SOURCE_DIR}/res/fonts/${font}.ttf
            --unicodes=${RONDIVALE_WEB_FONT_CHARACTERS} --layout-features=* --hinting
            --legacy-kern --notdef-outline --glyph-names --name-IDs=* --name-languages=*
            --output-file=${cut}
    DEPENDS ${CMAKE_SOURCE_DIR}/res/fonts/${font}.ttf VERBATIM)
  list(APPEND RONDIVALE_WEB_FONTS ${cut})
endforeach()
add_custom_target(rondivale-web-fonts DEPENDS ${RONDIVALE_WEB_FONTS})
# Written with "=": CMake drops an option repeated in a target's options.
set(RONDIVALE_WEB_DATA_OPTIONS
  --preload-file=${CMAKE_SOURCE_DIR}/res@/res
  --exclude-file=*/res/music --exclude-file=*/res/sounds --exclude-file=*/res/fonts/*.ttf
  --preload-file=${CMAKE_BINARY_DIR}/web-fonts@/res/fonts)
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
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 ${RONDIVALE_WEB_NEVER_WAITS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # Quit ends main, and with it the program: the page then shows its ending.
  -sEXIT_RUNTIME=1
  # No JS library of emscripten's own SDL: a function the real SDL lacks fails the link.
  -sAUTO_JS_LIBRARIES=0 -lGL -lEGL -lhtml5 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,lengthBytesUTF8,stringToUTF8,UTF8ToString]"
  # The page's touch controls hold the pad's buttons through these, and it checks a map the
  # player opened (app/App.h).
  "-sEXPORTED_FUNCTIONS=[_main,_rondivale_touch_pad,_rondivale_check_map,_malloc,_free]"
  ${RONDIVALE_WEB_DATA_OPTIONS})
add_dependencies(rondivale rondivale-web-fonts)
set_target_properties(rondivale PROPERTIES LINK_DEPENDS "${RONDIVALE_WEB_FONTS}")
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
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 ${RONDIVALE_WEB_NEVER_WAITS}  # as in the page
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
