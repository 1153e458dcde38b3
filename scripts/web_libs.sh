#!/bin/sh
# Builds the game's libraries for the browser (WebAssembly, with Debian's emscripten) from the
# submodules under third_party/ and installs them, all static, into one prefix.
# usage: scripts/web_libs.sh BUILD_FOLDER PREFIX
# The steps every platform shares are in scripts/cross_libs.sh; here is what the browser needs.
# A page can load no library at run time: SDL 1.2's layer (sdl12-compat), which elsewhere opens
# SDL2 with dlopen, is linked with SDL2 into the one program. SDL2 is built with every function
# renamed SDL2_x so that the two sets of SDL_ names never meet; sdl12-compat takes them from a
# table (packaging/web/patches).
set -eu
cd "$(dirname "$0")/.."
patches=$(pwd)/packaging/web/patches
. scripts/cross_libs.sh
mkdir -p "$prefix/include/SDL" "$prefix/lib"
# emcc finds Debian's acorn there when the node first on the PATH is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# CMake's try-run of a test program: node without its threads flag (ogg's configure fails with
# it, "No 16 bit type found").
emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cflags="-O2"

cmake_configure() {  # source folder, cmake options
  dir=$1; shift
  nice -n 10 emcmake cmake -S "$dir" -B . "$emulator" -DCMAKE_C_FLAGS_RELEASE="$cflags" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
}

# objects NAME FILES... -- FLAGS...: compiles the C files into PREFIX/lib/libNAME.a.
objects() {
  lib=$1; shift
  files=""
  while [ "$1" != -- ]; do files="$files $1"; shift; done
  shift
  for f in $files; do
    echo "emcc $f"
    nice -n 10 emcc $cflags "$@" -c "$f" -o "$(basename "$f" .c).o"
  done
  rm -f "$prefix/lib/lib$lib.a"
  emar rcs "$prefix/lib/lib$lib.a" ./*.o
}

sdl2() {
  copy_sources SDL2
  # The rename: SDL_x becomes SDL2_x for every function of SDL2's API (its dynamic API's list).
  sed -n 's/^SDL_DYNAPI_PROC([^,]*,\(SDL_[A-Za-z0-9_]*\),.*/\1/p' copy/src/dynapi/SDL_dynapi_procs.h |
    sort -u | sed 's/^SDL_\(.*\)/#define SDL_\1 SDL2_\1/' > rename.h
  { echo "#define SDL2_RENAMED 1"
    # Emscripten 3.1.6 has no EM_JS_DEPS: the link names those JS functions itself.
    echo "#define EM_JS_DEPS(tag, deps)"; } >> rename.h
  echo "$(grep -c '^#define SDL_' rename.h) SDL2 functions renamed"
  # SDL_SetError and others have no dynapi entry of their own under another name: the list
  # covers every exported function. SDL_main is the game's and is not SDL2's.
  cflags="$cflags -include $(pwd)/rename.h" cmake_lib copy -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  cp rename.h "$prefix/include/SDL2_rename.h"
}

sdl12compat() {
  copy_sources sdl12-compat
  objects SDL copy/src/SDL12_compat.c -- -DSDL12COMPAT_STATIC_SDL2 -I"$prefix/include/SDL2" \
    -Icopy/include/SDL
  cp copy/include/SDL/*.h "$prefix/include/SDL/"
}

# The SDL 1.2 add-ons are autoconf projects whose configure cannot run here: their C files are
# compiled with the features their configure scripts enable for the game (PNG and BMP pictures;
# WAV and Ogg Vorbis sound; TrueType fonts through FreeType).
sdl_incs="-I$prefix/include/SDL -I$prefix/include"
sdl_image() {
  objects SDL_image "$src"/SDL_image/IMG*.c -- $sdl_incs -DLOAD_BMP -DLOAD_PNG
  cp "$src/SDL_image/SDL_image.h" "$prefix/include/SDL/"
}
sdl_mixer() {
  objects SDL_mixer $(ls "$src"/SDL_mixer/*.c | grep -v '/play') -- $sdl_incs \
    -I"$src/SDL_mixer" -DWAV_MUSIC -DOGG_MUSIC
  cp "$src/SDL_mixer/SDL_mixer.h" "$prefix/include/SDL/"
}
sdl_ttf() {
  objects SDL_ttf "$src/SDL_ttf/SDL_ttf.c" -- $sdl_incs -I"$prefix/include/freetype2"
  cp "$src/SDL_ttf/SDL_ttf.h" "$prefix/include/SDL/"
}

build_libraries "the browser"
