#!/bin/sh
# The window the game opens by itself, started directly on X screens of three sizes: the largest
# whole multiple of 320x240 within 90% of the screen, with crisp pixels (the 4x title screen
# reduced by 4, one pixel per 4x4 block, is the 1x title screen exactly), and the player's own
# SDL12COMPAT_WINDOW_SCALING still wins.
# usage: window_size_test.sh GAME_BINARY OUTPUT_FOLDER
set -u
game=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
logo_time=11   # s: the three 3 s logos, before the title screen is looked for
title_limit=60 # s more until the title screen stands still

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
# A game or screen still open when the test stops (a failure, CTest's timeout) goes with it.
trap 'if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi; stop_x' EXIT
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# open SCREEN EXPECTED_SIZE [TITLE_PNG]: starts the game on a screen of that size, checks the
# size of its window and, when asked, keeps a picture of the window's title screen.
open() {
  start_x "$1" || { fail "Xvfb $1"; return; }
  log="$out/game-$1.log"
  "$game" >"$log" 2>&1 &
  pid=$!
  if wait_window Rondivale $pid "$log"; then
    w=$(xdotool search --name '^Rondivale$' | head -n 1)
    size=$(window_size Rondivale)
    if [ "$size" = "$2" ]; then
      echo "screen $1: a $size window"
    else
      fail "screen $1: the window is $size, not $2"
    fi
    if [ -n "${3:-}" ]; then
      sleep $logo_time
      # The title screen stands still: two pictures a second apart are the same.
      import -window "$w" "$3"
      for i in $(seq $title_limit); do
        sleep 1
        import -window "$w" "$out/later.png"
        [ "$(compare -metric AE "$out/later.png" "$3" null: 2>&1)" = 0 ] && break
        mv "$out/later.png" "$3"
      done
      rm -f "$out/later.png"
    fi
    close_game Rondivale $pid || { kill $pid; fail "closing the game on $1"; }
    wait $pid || fail "the game on $1 ended with status $?"
  else
    kill $pid 2>/dev/null
    fail "screen $1: no window"
  fi
  stop_x
}

open 1920x1080 1280x960 "$out/title-4x.png"
open 1366x768 640x480
open 640x480 320x240 "$out/title-1x.png"
SDL12COMPAT_WINDOW_SCALING=2 open 1920x1080 640x480

if [ -f "$out/title-4x.png" ] && [ -f "$out/title-1x.png" ]; then
  # Each 4x4 block averaged to one pixel: a block of one colour gives that colour back, a
  # smoothed edge does not.
  convert "$out/title-4x.png" -scale 25% "$out/title-4x-reduced.png"
  differ=$(compare -metric AE "$out/title-4x-reduced.png" "$out/title-1x.png" null: 2>&1)
  if [ "$differ" = 0 ]; then
    echo "the 4x title screen reduced by 4 is the 1x one exactly"
  else
    fail "the 4x title screen reduced by 4 differs from the 1x one in $differ pixels"
  fi
fi
[ $failed = 0 ] && echo passed
exit $failed
