#!/bin/sh
# Full screen on a 1920x1080 X screen, under a window manager (openbox: without one X ignores
# SDL's request, and the window only shrinks to 320x240): the options screen's "Fullscreen" row
# shows the 4:3 picture at 1440x1080 between black bars, its pixels crisp blocks, and choosing it
# again gives the 1280x960 window back.
# The game is driven by the virtual pad (VirtualPad.cpp), whose script counts frames, so no key
# can fall between two frames or reach the logos however slowly the machine runs; every wait here
# is on the state of the screen (the window manager's readiness, the window's size and state, its
# pixels), and the pad's script waits for this script's word before it goes on.
# usage: fullscreen_test.sh GAME_BINARY VIRTUAL_PAD_LIBRARY OUTPUT_FOLDER
set -u
# The game runs from a folder of its own, so the paths given must not be relative.
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
pad=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$3
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
. "$here/xsession.sh"
limit=120  # s: the longest wait for any one state; a busy machine takes seconds, never minutes

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "${out:?}"/*
mkdir -p "$out/run"
ln -s "$src/res" "$out/run/res"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

command -v openbox >/dev/null || { echo "FAILED: openbox is not installed (scripts/setup.sh test)"; exit 1; }

# until SECONDS COMMAND...: runs the command every 0.2 s until it succeeds
until_true() {
  n=$(( $1 * 5 )); shift
  for i in $(seq $n); do "$@" && return 0; sleep 0.2; done
  return 1
}
exists() { [ -f "$1" ]; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
game_window() { xdotool search --name '^Rondivale$' 2>/dev/null | head -n 1; }
fullscreen_state() { xprop -id "$(game_window)" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# full_screen_shown FRAME.bmp: the window fills the screen in the full-screen state, and the
# screen shows that frame of the game, sampled one pixel per 4.5x4.5 block of its middle
# 1440x1080, between bars of black only.
full_screen_shown() {
  [ "$(window_size Rondivale)" = 1920x1080 ] && fullscreen_state || return 1
  shot "$out/fullscreen.png" 2>/dev/null || return 1
  convert "$out/fullscreen.png" -crop 1440x1080+240+0 +repage "$out/fullscreen-picture.png" &&
    convert "$out/fullscreen-picture.png" -sample 320x240 "$out/fullscreen-1x.png" &&
    same "$out/fullscreen-1x.png" "$1" || return 1
  for bar in 240x1080+0+0 240x1080+1680+0; do
    colours=$(convert "$out/fullscreen.png" -crop "$bar" +repage -unique-colors -format '%w %[pixel:p{0,0}]' info:)
    [ "$colours" = "1 black" ] || [ "$colours" = "1 srgb(0,0,0)" ] || return 1
  done
}
# window_shown FRAME.bmp: a 1280x960 window, not in the full-screen state, showing that frame at
# four times its size.
window_shown() {
  [ "$(window_size Rondivale)" = 1280x960 ] && ! fullscreen_state || return 1
  import -window "$(game_window)" "$out/window.png" 2>/dev/null &&
    convert "$out/window.png" -sample 320x240 "$out/window-1x.png" &&
    same "$out/window-1x.png" "$1"
}

start_x 1920x1080 || exit 1
openbox >"$out/openbox.log" 2>&1 &
wm=$!
trap 'if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi; kill $wm 2>/dev/null; stop_x' EXIT
# A window mapped while openbox is still taking over the screen can be missed by it, and SDL
# then waits for ever for the window to be shown: openbox has to have taken a window of ours.
until_true $limit wm_ready && /usr/bin/python3 "$here/wm_ready.py" $limit ||
  { echo "FAILED: openbox did not start"; cat "$out/openbox.log"; exit 1; }

# Frames run at 33 ms or slower, so 330 frames are past the three 3 s logos on any machine.
cat > "$out/pad.txt" <<PAD
wait 330
# "Options", the bottom left of the title menu
press down
wait 3
release down
wait 5
press a
wait 3
release a
wait 10
# the "Fullscreen" row
press down
wait 3
release down
wait 5
shot $out/options-window.bmp
await $out/seen-window
press a
wait 3
release a
wait 5
shot $out/options-fullscreen.bmp
await $out/seen-fullscreen
press a
wait 3
release a
wait 5
shot $out/options-back.bmp
await $out/seen-back
quit
PAD

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:verify_asan_link_order=0"
unset SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
log="$out/game.log"
(cd "$out/run" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 \
  RONDIVALE_VIRTUAL_PAD_SCRIPT="$out/pad.txt" LD_PRELOAD="$pad" exec "$game") >"$log" 2>&1 &
pid=$!

# step WHAT FRAME_FILE CHECK WORD_FILE: waits for the pad to reach the frame, then for the screen
# to show it; tells the pad to go on either way.
step() {
  if ! until_true $limit exists "$2"; then
    fail "$1: the game never got there"; return 1
  fi
  if until_true $limit "$3" "$2"; then
    echo "ok: $1"
  else
    fail "$1 (window $(window_size Rondivale), $out/$4.png)"
    cp "$out/$( [ "$3" = window_shown ] && echo window || echo fullscreen).png" "$out/$4.png" 2>/dev/null
  fi
  touch "$out/$4"
}
if wait_window Rondivale $pid "$log" $limit; then
  step "the options screen in a 1280x960 window" "$out/options-window.bmp" window_shown seen-window &&
  step "full screen: 1440x1080 between black bars" "$out/options-fullscreen.bmp" full_screen_shown seen-fullscreen &&
  if [ -f "$out/fullscreen.png" ]; then
    # Crisp pixels are blocks of the game's own colours, so the sample of one screen pixel per
    # block holds every colour there is; smoothing blends new colours along every edge, most of
    # which no sample hits.
    colours() { convert "$1" -unique-colors txt:- | tail -n +2 | awk '{print $3}' | sort; }
    colours "$out/fullscreen-picture.png" >"$out/colours-fullscreen.txt"
    colours "$out/fullscreen-1x.png" >"$out/colours-sample.txt"
    extra=$(comm -23 "$out/colours-fullscreen.txt" "$out/colours-sample.txt" | wc -l)
    [ "$extra" = 0 ] && echo "ok: full screen: crisp" ||
      fail "full screen: $extra colours of the picture are blends that its 1x sample lacks"
  fi &&
  step "leaving full screen: the 1280x960 window again" "$out/options-back.bmp" window_shown seen-back
  # The pad's script ends by closing the game.
  for i in $(seq $(( limit * 5 ))); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  kill -0 $pid 2>/dev/null && { fail "the game did not close"; kill $pid; }
  wait $pid; status=$?
  [ $status = 0 ] || { sed 's/^/game: /' "$log" | tail -20; fail "the game ended with status $status"; }
else
  kill $pid 2>/dev/null
  fail "no window"
fi
[ $failed = 0 ] && echo passed
exit $failed
