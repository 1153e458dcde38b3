# Building the game for a cross-built platform, the steps every platform shares (sourced, not
# run, by scripts/<platform>_build.sh from the project's root folder).
# The platform's script sets, before calling build_game:
#   out          its build folder; prefix, game and version are set from it
#   cache_root   where the built libraries are also kept for other copies of the project
#   packages     the Debian packages it needs
#   libs_script  its scripts/<platform>_libs.sh, which builds the libraries
#   key_files    the files besides the scripts that the libraries are built from (patches,
#                a toolchain file): a change to any of them builds the libraries again
# and defines:
#   compiler_version   prints the compiler's version, which is part of the libraries' key
#   configure_game OPTIONS...   runs the platform's cmake with these options and its own
# build_game then installs what is missing, checks out the library sources, has the libraries
# (already in the prefix, copied from the cache, or built once), configures the game and builds
# it in $game. The platform's script makes its package from there; licences DEST copies the
# libraries' licences into it.
. scripts/packages.sh
. scripts/third_party.sh
. scripts/library_cache.sh

build_game() {
  t0=$(date +%s)
  install_missing $packages
  third_party_fetch

  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  prefix=$out/prefix
  version=$(sed -n 's/^project(Rondivale VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  [ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

  # --- the libraries, named by their commits, the compiler and everything they are built from
  key=$( { git ls-tree HEAD third_party/; compiler_version
           cat scripts/cross_libs.sh "$libs_script" $key_files; } | sha256sum | cut -c1-16)
  libraries_ready "$key" "$cache_root" "$prefix" "$libs_script" "$out/libs"

  # --- the game, from the same sources as on Linux
  game=$out/game
  mkdir -p "$game"
  if ! configure_release; then
    # A cache left by an interrupted configure or another copy of the project: start afresh.
    rm -rf "$game/CMakeCache.txt" "$game/CMakeFiles"
    configure_release || { cat "$out/game-configure.log"; exit 1; }
  fi
  if [ -f "$game/.building" ]; then
    # The last build was killed: an object file may be half written.
    nice -n 10 cmake --build "$game" -j2 --target rondivale --clean-first
  fi
  touch "$game/.building"
  nice -n 10 cmake --build "$game" -j2 --target rondivale
  rm -f "$game/.building"
}

configure_release() {
  configure_game -S . -B "$game" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DRONDIVALE_TESTS=OFF >"$out/game-configure.log" 2>&1
}

# The licences of every library in the package, one text file each.
licences() {  # destination folder
  for lc in SDL2/LICENSE.txt:SDL2 sdl12-compat/LICENSE.txt:sdl12-compat \
            SDL_image/COPYING:SDL_image SDL_mixer/COPYING:SDL_mixer SDL_ttf/COPYING:SDL_ttf \
            freetype/docs/FTL.TXT:FreeType zlib/LICENSE:zlib libpng/LICENSE:libpng \
            ogg/COPYING:libogg vorbis/COPYING:libvorbis; do
    cp "third_party/${lc%%:*}" "$1/${lc#*:}.txt"
  done
}
