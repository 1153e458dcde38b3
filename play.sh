#!/bin/sh
# Sets everything up (only what is missing) and starts the game from the project root.
set -eu
cd "$(dirname "$0")"
scripts/setup.sh play
# The 320x240 picture shown three times as large, with crisp pixels, unless you chose otherwise.
export SDL12COMPAT_WINDOW_SCALING="${SDL12COMPAT_WINDOW_SCALING:-3}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
exec build/rondivale
