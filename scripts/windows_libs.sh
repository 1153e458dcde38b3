#!/bin/sh
# Cross-builds the game's libraries for 64-bit Windows from the submodules under third_party/ and
# installs them into one prefix. usage: scripts/windows_libs.sh BUILD_FOLDER PREFIX
# Each library is built in BUILD_FOLDER/<name> and marked done in PREFIX/.done/<name> once it is
# installed, so a second run skips it and an interrupted one starts only that library afresh.
# SDL.dll (SDL 1.2 as a layer over SDL2.dll), SDL_image, SDL_mixer and SDL_ttf are DLLs; zlib,
# libpng, FreeType, libogg and libvorbis are static and linked into the DLLs that use them.
set -eu
cd "$(dirname "$0")/.."
src=$(pwd)/third_party
build=$1; prefix=$2
mkdir -p "$build" "$prefix/.done"
build=$(cd "$build" && pwd); prefix=$(cd "$prefix" && pwd)
host=x86_64-w64-mingw32
toolchain=$(pwd)/cmake/mingw-w64-x86_64.cmake
jobs=2                                   # the build machine's two cores are shared

# library NAME COMMAND...: runs COMMAND once for NAME with its output in BUILD_FOLDER/NAME.log.
library() {
  name=$1; shift
  [ -f "$prefix/.done/$name" ] && return 0
  echo "  $name"
  rm -rf "${build:?}/$name"; mkdir -p "$build/$name"
  # In the background: "set -e" holds there, unlike in a command that "if" tests.
  ( set -e; cd "$build/$name"; "$@" ) >"$build/$name.log" 2>&1 &
  if ! wait $!; then
    echo "Building $name failed; the end of $build/$name.log:" >&2
    tail -n 40 "$build/$name.log" >&2
    exit 1
  fi
  touch "$prefix/.done/$name"
}

cmake_lib() {  # source folder, cmake options
  dir=$1; shift
  nice -n 10 cmake -S "$src/$dir" -B . -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@"
  nice -n 10 cmake --build . -j"$jobs"
  cmake --install .
}

# A copy of a library's sources in the current folder, for the builds that write into their
# source tree; the submodule stays as checked out.
copy_sources() {  # source folder
  mkdir copy
  (cd "$src/$1" && git ls-files -z -- . ':!external' | xargs -0 cp -d --parents -t "$OLDPWD/copy")
}

# The SDL 1.2 add-ons are autoconf projects, built from a copy whose generated files (configure,
# Makefile.in, aclocal.m4) are newer than their inputs: a checkout gives them any order, and make
# would otherwise run autoconf again, which needs more tools and changes the sources.
# libtool refuses to link a static library into a DLL on Windows unless told that any library
# will do; pkg-config is asked for the static libraries' own dependencies (libpng needs zlib,
# vorbisfile needs vorbis and ogg).
configure_lib() {  # source folder, configure options
  dir=$1; shift
  copy_sources "$dir"
  find copy -exec touch -h -d @0 {} +
  for f in aclocal.m4 configure Makefile.in config.h.in; do [ -f copy/$f ] && touch copy/$f; done
  cd copy
  PKG_CONFIG="pkg-config --static" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_PATH= \
  SDL_CONFIG="$prefix/bin/sdl-config" \
    nice -n 10 ./configure --host=$host --prefix="$prefix" \
      --disable-static --enable-shared --disable-sdltest \
      CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" lt_cv_deplibs_check_method=pass_all "$@"
  nice -n 10 make -j"$jobs"
  make install
}

zlib() {
  # zlib's CMake build renames zconf.h in its source folder: it builds from a copy.
  copy_sources zlib
  src=$(pwd) cmake_lib copy -DZLIB_BUILD_EXAMPLES=OFF
  # Static only, under the name every other library looks for.
  cp "$prefix/lib/libzlibstatic.a" "$prefix/lib/libz.a"
  rm -f "$prefix/lib/libzlib.dll.a" "$prefix/bin/libzlib.dll"
}

echo "Building the libraries for Windows in $build"
library SDL2 cmake_lib SDL2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
library sdl12-compat cmake_lib sdl12-compat -DSDL12TESTS=OFF -DSDL12DEVEL=ON
library zlib zlib
library libpng cmake_lib libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
library freetype cmake_lib freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
library ogg cmake_lib ogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
library vorbis cmake_lib vorbis -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
library SDL_image configure_lib SDL_image --enable-png --disable-png-shared \
  --disable-gif --disable-jpg --disable-lbm --disable-pcx --disable-pnm --disable-tga \
  --disable-tif --disable-xcf --disable-xpm --disable-xv --disable-webp
library SDL_mixer configure_lib SDL_mixer --enable-music-wave --enable-music-ogg \
  --disable-music-ogg-shared --disable-music-cmd --disable-music-mod --disable-music-mod-modplug \
  --disable-music-midi --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl \
  --disable-smpegtest
library SDL_ttf configure_lib SDL_ttf
echo "The libraries are in $prefix"
