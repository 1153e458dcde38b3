#!/bin/sh
# Cross-builds the game's libraries for 64-bit Windows from the submodules under third_party/ and
# installs them into one prefix. usage: scripts/windows_libs.sh BUILD_FOLDER PREFIX
# The steps every platform shares are in scripts/cross_libs.sh; here is what Windows needs.
# SDL.dll (SDL 1.2 as a layer over SDL2.dll), SDL_image, SDL_mixer and SDL_ttf are DLLs; zlib,
# libpng, FreeType, libogg and libvorbis are static and linked into the DLLs that use them.
set -eu
cd "$(dirname "$0")/.."
patches=""
. scripts/cross_libs.sh
host=x86_64-w64-mingw32
toolchain=$(pwd)/cmake/mingw-w64-x86_64.cmake

cmake_configure() {  # source folder, cmake options
  dir=$1; shift
  nice -n 10 cmake -S "$dir" -B . -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@"
}

# The SDL 1.2 add-ons are autoconf projects, built from a copy whose generated files (configure,
# Makefile.in, aclocal.m4) are newer than their inputs: a checkout gives them any order, and make
# would otherwise run autoconf again, which needs more tools and changes the sources.
# libtool refuses to link a static library into a DLL on Windows unless told that any library
# will do; pkg-config is asked for the static libraries' own dependencies (libpng needs zlib,
# vorbisfile needs vorbis and ogg). Their libtool (2.2) turns paths into Windows ones with
# winepath when it links the add-ons' example programs: under Wine that is a minute of Wine
# starting, and a Wine prefix in the builder's home and a folder in /tmp left behind. A winepath
# that answers nothing makes it keep the paths as they are: nothing built here is run from its
# build folder.
configure_lib() {  # source folder, configure options
  dir=$1; shift
  copy_sources "$dir"
  mkdir -p no-wine
  printf '#!/bin/sh\nexit 1\n' > no-wine/winepath
  chmod +x no-wine/winepath
  PATH="$(pwd)/no-wine:$PATH"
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

sdl2() { cmake_lib "$src/SDL2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF; }
sdl12compat() { cmake_lib "$src/sdl12-compat" -DSDL12TESTS=OFF -DSDL12DEVEL=ON; }
sdl_image() {
  configure_lib SDL_image --enable-png --disable-png-shared \
    --disable-gif --disable-jpg --disable-lbm --disable-pcx --disable-pnm --disable-tga \
    --disable-tif --disable-xcf --disable-xpm --disable-xv --disable-webp
}
sdl_mixer() {
  configure_lib SDL_mixer --enable-music-wave --enable-music-ogg \
    --disable-music-ogg-shared --disable-music-cmd --disable-music-mod --disable-music-mod-modplug \
    --disable-music-midi --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl \
    --disable-smpegtest
}
sdl_ttf() { configure_lib SDL_ttf; }

build_libraries Windows
