#!/bin/sh
# Installs what the game needs from Debian's packages (only what is missing) and builds it.
#   scripts/setup.sh play   the libraries and build tools, then build/ (optimised)
#   scripts/setup.sh test   the same plus the test tools, then build/ and build-asan/
set -eu
cd "$(dirname "$0")/.."
mode=${1:-play}

need="cmake g++ make pkg-config libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev"
if [ "$mode" = test ]; then
  need="$need libgtest-dev xvfb xdotool python3-xlib imagemagick x11-utils desktop-file-utils appstream clang libclang-rt-dev"
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=""
for p in $need; do installed "$p" || missing="$missing $p"; done
# SDL 1.2: the maintained compatibility layer over SDL2 where Debian has it, else the classic one.
if ! installed libsdl1.2-compat-dev && ! installed libsdl1.2-dev; then
  missing="libsdl1.2-compat-dev $missing"
fi

if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  echo "Installing:$missing"
  $sudo apt-get update -qq
  # Prefer the SDL 1.2 compatibility layer; fall back to the classic SDL 1.2 where it is not offered.
  case "$missing" in
    *libsdl1.2-compat-dev*)
      if [ -z "$(apt-cache policy libsdl1.2-compat-dev 2>/dev/null | grep 'Candidate: [0-9]')" ]; then
        missing=$(echo "$missing" | sed 's/libsdl1.2-compat-dev/libsdl1.2-dev/')
      fi ;;
  esac
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
fi

build() {  # folder, extra cmake arguments
  dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j"$(nproc)"
}

if [ "$mode" = test ]; then
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DRONDIVALE_SANITIZE=ON
else
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
