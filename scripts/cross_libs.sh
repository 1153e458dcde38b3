# Building the game's libraries for a cross-built platform, the steps every platform shares
# (sourced, not run, by scripts/<platform>_libs.sh with its arguments BUILD_FOLDER PREFIX, from
# the project's root folder).
# Each library is built in BUILD_FOLDER/<name> and marked done in PREFIX/.done/<name> once it is
# installed, so a second run skips it and an interrupted one starts only that library afresh.
# The platform's script sets, before sourcing this one:
#   patches      folder of its patch files, NAME-*.patch applied to library NAME's copy, or ""
# and defines, before calling build_libraries:
#   cmake_configure DIR OPTIONS...   configures the CMake project DIR into the current folder
#                                    for the platform (its compiler, its own options, nice'd)
#   sdl2, sdl12compat, sdl_image, sdl_mixer, sdl_ttf   build and install those libraries
# The library sources are never changed: a library that needs a patch, or writes into its own
# source tree, is built from a copy.
src=$(pwd)/third_party
build=$1; prefix=$2
mkdir -p "$build" "$prefix/.done"
build=$(cd "$build" && pwd); prefix=$(cd "$prefix" && pwd)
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

# A copy of a library's sources in the current folder, with the platform's patches for it
# applied; the submodule stays as checked out.
copy_sources() {  # source folder
  mkdir copy
  (cd "$src/$1" && git ls-files -z -- . ':!external' | xargs -0 cp -d --parents -t "$OLDPWD/copy")
  [ -n "$patches" ] || return 0
  for p in "$patches/$1"-*.patch; do
    [ -f "$p" ] || continue
    echo "applying $(basename "$p")"
    patch -p1 -d copy --no-backup-if-mismatch < "$p"
  done
}

cmake_lib() {  # source folder, cmake options
  dir=$1; shift
  cmake_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" "$@"
  nice -n 10 cmake --build . -j"$jobs"
  cmake --install .
}

zlib() {
  # zlib's CMake build renames zconf.h in its source folder, and where its shared and static
  # libraries have one name two of its targets write the same libz.a: a copy, one job.
  copy_sources zlib
  jobs=1 cmake_lib copy -DZLIB_BUILD_EXAMPLES=OFF
  # Static only, under the name every other library looks for.
  [ -f "$prefix/lib/libz.a" ] || cp "$prefix/lib/libzlibstatic.a" "$prefix/lib/libz.a"
  rm -f "$prefix/lib/libzlib.dll.a" "$prefix/bin/libzlib.dll"
}

# Every library, in the order they need each other; zlib, libpng, FreeType, libogg and
# libvorbis are static and built alike everywhere.
build_libraries() {  # the platform's name, for the messages
  echo "Building the libraries for $1 in $build"
  library SDL2 sdl2
  library sdl12-compat sdl12compat
  library zlib zlib
  library libpng cmake_lib "$src/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_TOOLS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  library freetype cmake_lib "$src/freetype" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  library ogg cmake_lib "$src/ogg" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  library vorbis cmake_lib "$src/vorbis" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
  library SDL_image sdl_image
  library SDL_mixer sdl_mixer
  library SDL_ttf sdl_ttf
  echo "The libraries are in $prefix"
}
