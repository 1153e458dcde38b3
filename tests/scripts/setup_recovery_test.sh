#!/bin/bash
# ./play.sh's setup after the ways a build folder gets broken: a configure that failed and left
# a cache without a Makefile, a cache made by a copy of the project in another folder, and a
# build killed while it wrote an object file. Each time the next run must leave a game that
# builds and, started from the project folder as ./play.sh starts it, reads its res/ and plays:
# it reaches its frame loop and stays in it. Runs on a clone of the commit under test;
# usage: setup_recovery_test.sh DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
. "$here/frame_loop.sh"
work=${1:?usage: setup_recovery_test.sh DIR}
rm -rf "$work"; mkdir -p "$work"
git clone --quiet "$src" "$work/a"

setup() {  # folder, what is being shown
  echo "== $2"
  if ! (cd "$1" && scripts/setup.sh play) >"$work/setup.log" 2>&1; then
    echo "FAILED: setup did not recover"; tail -n 40 "$work/setup.log"; exit 1
  fi
  [ -x "$1/build/rondivale" ] || { echo "FAILED: no game after setup"; exit 1; }
  (cd "$1" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec build/rondivale) \
    >"$work/game.log" 2>&1 & pid=$!
  if ! plays_for "$pid" 2; then
    echo "FAILED: the rebuilt game did not play"; kill -KILL "$pid" 2>/dev/null; wait "$pid" || true
    cat "$work/game.log"; exit 1
  fi
  kill -TERM "$pid"
  wait "$pid" || { echo "FAILED: the game ended with status $? when closed"; exit 1; }
  # Without its res/ the game still plays, with blank pictures and a line for each.
  if grep -q "Failed to load" "$work/game.log"; then
    echo "FAILED: the game did not find its resources:"; head -n 5 "$work/game.log"; exit 1
  fi
}

setup "$work/a" "first setup"

rm "$work/a/build/Makefile"
setup "$work/a" "a cache left without a Makefile by a configure that failed"

mv "$work/a" "$work/b"
setup "$work/b" "a build folder made by a copy of the project in another folder"

# A killed compiler leaves a partial object file that is newer than its source.
object=$(find "$work/b/build/CMakeFiles/rondivale_game.dir" -name '*.o' | head -n 1)
: > "$object"
touch "$work/b/build/.setup-running"
setup "$work/b" "an object file cut short by a build that was killed"
echo "setup recovered every time"
