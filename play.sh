#!/bin/sh
# Sets everything up (only what is missing) and starts the game from the project root.
set -eu
cd "$(dirname "$0")"
scripts/setup.sh play
exec build/rondivale
