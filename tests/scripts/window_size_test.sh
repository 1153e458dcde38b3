#!/bin/sh
# The window the game opens by itself, started directly on X screens of three sizes: the largest
# whole multiple of 320x240 within 90% of the screen, with crisp pixels (the 4x title screen
# reduced by 4, one pixel per 4x4 block, is the 1x title screen exactly), and the player's own
# SDL12COMPAT_WINDOW_SCALING still wins. Full screen, under a window manager, on 1920x1080: the
# 4:3 picture 1440x1080 between black bars, its pixels crisp blocks, and leaving it gives the
# 1280x960 window back.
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
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# until_title WINDOW PNG: waits out the logos until the title screen stands still (two pictures
# a second apart are the same) and keeps its picture
until_title() {
  sleep $logo_time
  import -window "$1" "$2"
  for i in $(seq $title_limit); do
    sleep 1
    import -window "$1" "$out/later.png"
    [ "$(compare -metric AE "$out/later.png" "$2" null: 2>&1)" = 0 ] && break
    mv "$out/later.png" "$2"
  done
  rm -f "$out/later.png"
}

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
      until_title "$w" "$3"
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

# Full screen needs a window manager: without one X ignores SDL's request.
start_x 1920x1080 || fail "Xvfb for full screen"
openbox >"$out/openbox.log" 2>&1 &
wm=$!
log="$out/game-fullscreen.log"
"$game" >"$log" 2>&1 &
pid=$!
if wait_window Rondivale $pid "$log"; then
  w=$(xdotool search --name '^Rondivale$' | head -n 1)
  until_title "$w" "$out/title-before-fullscreen.png"
  xdotool mousemove --window "$w" 20 20 >/dev/null 2>&1
  xdotool windowfocus "$w" >/dev/null 2>&1
  tap Down; tap Return; sleep 1   # "Options"
  tap Down; tap Return; sleep 2   # "Fullscreen"
  shot "$out/fullscreen.png"
  fs_size=$(window_size Rondivale)
  tap Return; sleep 2             # and back
  back_size=$(window_size Rondivale)
  close_game Rondivale $pid || { kill $pid; fail "closing the game in full screen"; }
  wait $pid || fail "the game in full screen ended with status $?"
  [ "$fs_size" = 1920x1080 ] || fail "full screen: the window is $fs_size"
  [ "$back_size" = 1280x960 ] || fail "after full screen the window is $back_size, not 1280x960"
  # The bars: the 240 columns on each side hold only black.
  for bar in 240x1080+0+0 240x1080+1680+0; do
    colours=$(convert "$out/fullscreen.png" -crop "$bar" +repage -unique-colors -format '%w %[pixel:p{0,0}]' info:)
    [ "$colours" = "1 black" ] || [ "$colours" = "1 srgb(0,0,0)" ] || fail "full screen: the bar $bar holds $colours"
  done
  # The picture: crisp pixels are blocks of the game's own colours, so a sample of one screen
  # pixel from the middle of each 4.5x4.5 block holds every colour there is; smoothing blends
  # new colours along every edge, most of which no sample hits.
  convert "$out/fullscreen.png" -crop 1440x1080+240+0 +repage "$out/fullscreen-picture.png"
  convert "$out/fullscreen-picture.png" -sample 320x240 "$out/fullscreen-1x.png"
  colours() { convert "$1" -unique-colors txt:- | tail -n +2 | awk '{print $3}' | sort; }
  colours "$out/fullscreen-picture.png" >"$out/colours-fullscreen.txt"
  colours "$out/fullscreen-1x.png" >"$out/colours-sample.txt"
  extra=$(comm -23 "$out/colours-fullscreen.txt" "$out/colours-sample.txt" | wc -l)
  if [ "$extra" = 0 ]; then
    echo "full screen: 1440x1080 between black bars, crisp, and back to 1280x960"
  else
    fail "full screen: $extra colours of the picture are blends that its 1x sample lacks"
  fi
else
  kill $pid 2>/dev/null
  fail "full screen: no window"
fi
kill $wm 2>/dev/null
stop_x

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
