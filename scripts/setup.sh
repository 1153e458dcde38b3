#!/bin/sh
# Installs what is needed from Debian's packages (only what is missing) and builds.
#   scripts/setup.sh play   the game's libraries and build tools, then the game alone in build/
#   scripts/setup.sh test   the same plus the test tools, then everything in build/ and build-asan/
# Safe to run in any order and after any interruption: cmake is asked every time (it only redoes
# what changed), and a build folder left broken by an interrupted run is made again.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/third_party.sh
mode=${1:-play}
case "$mode" in play|test) ;; *) echo "usage: $0 play|test" >&2; exit 2 ;; esac

need="cmake g++ make pkg-config libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev"
if [ "$mode" = test ]; then
  need="$need libpng-dev git libgtest-dev python3-pil xvfb xdotool python3-xlib imagemagick x11-utils openbox desktop-file-utils appstream clang libclang-rt-dev"
  # The map editor, whose extension for the game's maps the suite drives from its command line.
  need="$need tiled"
  # The Windows build and its test under Wine, where the libraries' sources can be had; without
  # them that test skips itself.
  if third_party_available; then
    need="$need g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 zip unzip"
    # The same for the browser build and its test in headless Chromium.
    need="$need emscripten binaryen nodejs patch python3-fonttools chromium python3-websocket"
  fi
fi
# SDL 1.2: the maintained compatibility layer over SDL2 where Debian has it, else the classic one.
if ! installed libsdl1.2-compat-dev && ! installed libsdl1.2-dev; then
  if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq; fi
  if apt-cache policy libsdl1.2-compat-dev 2>/dev/null | grep -q 'Candidate: [0-9]'; then
    need="libsdl1.2-compat-dev $need"
  else
    need="libsdl1.2-dev $need"
  fi
fi
install_missing $need

configure() {  # folder, cmake arguments
  dir=$1; shift
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1; then
    # A cache from an interrupted or failed configure, or from another copy of the project,
    # can keep cmake from ever succeeding: start that folder's configuration afresh.
    if [ -f "$dir/CMakeCache.txt" ]; then
      echo "Configuring $dir again from nothing"
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
      cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
    else
      cat "$dir/configure.log"; exit 1
    fi
  fi
}

build() {  # folder, cmake --build arguments
  dir=$1; shift
  # A build killed in the middle can leave a half-written object file that looks up to date;
  # after such an interruption a failed build is tried once more from clean.
  interrupted=no
  [ -f "$dir/.setup-running" ] && interrupted=yes
  touch "$dir/.setup-running"
  if ! cmake --build "$dir" -j"$(nproc)" "$@"; then
    [ "$interrupted" = yes ] || exit 1
    echo "Building $dir again from clean after an interrupted run"
    cmake --build "$dir" -j"$(nproc)" --clean-first "$@"
  fi
  rm -f "$dir/.setup-running"
}

if [ "$mode" = test ]; then
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRONDIVALE_TESTS=ON
  build build
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DRONDIVALE_SANITIZE=ON -DRONDIVALE_TESTS=ON
  build build-asan
else
  # A player needs the game alone: no test suite, no tools, no benchmark.
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRONDIVALE_TESTS=OFF
  build build --target rondivale
fi
