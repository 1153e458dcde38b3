#!/bin/sh
# A player with only a gamepad, on the real game: SDL2's virtual game controller (VirtualPad.cpp,
# loaded with LD_PRELOAD) is pressed from a script. B on the title menu leaves the game running;
# the stick pushed a third of its way (12000 of 32767) moves the menu pointer, a fifth of its way
# does not; A chooses "New" and shows the first story page that Return shows (the replay tool's
# picture); A turns the pages into the village; the d-pad walks the hero, and so does the stick
# pushed a third of its way, not inside its dead zone; Start pauses (the replay's pause menu) and
# Start goes back to play.
# usage: gamepad_test.sh GAME_BINARY VIRTUAL_PAD_LIBRARY REPLAY_BINARY OUTPUT_FOLDER
set -u
game=$1
pad=$2
replay=$3
out=$4
src=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out"/*
# The game's working folder: res/ from the project, save.sav kept out of it.
mkdir -p "$out/run"
ln -s "$src/res" "$out/run/res"
cd "$out/run"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The replay tool's pictures of the same screens, reached with the keyboard.
cat > "$out/keys.txt" <<KEYS
wait 273
expect state Title
tap RETURN
expect state Story
shot $out/story-return.png
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
expect state Play
wait 10
tap ESCAPE
expect state Pause
shot $out/pause-escape.png
KEYS
"$replay" --quiet "$out/keys.txt" >"$out/replay.log" 2>&1 || {
  cat "$out/replay.log"; echo "FAILED: the replay of the keyboard's way"; exit 1; }

# Frames run at 33 ms or slower, so 330 frames are past the three 3 s logos on any machine.
cat > "$out/pad.txt" <<PAD
wait 330
shot $out/title.bmp
press b
wait 3
release b
wait 10
shot $out/title-after-b.bmp
stick 0 6500
wait 10
shot $out/title-stick-fifth.bmp
stick 0 12000
wait 10
shot $out/title-stick-third.bmp
stick 0 -12000
wait 10
stick 0 0
wait 5
shot $out/title-stick-back.bmp
press a
wait 3
release a
wait 5
shot $out/story-a.bmp
press a
wait 3
release a
wait 5
press a
wait 3
release a
wait 5
press a
wait 3
release a
wait 5
press a
wait 3
release a
wait 5
press a
wait 3
release a
wait 30
shot $out/village.bmp
press right
wait 20
release right
wait 10
shot $out/after-dpad.bmp
stick 7000 -7000
wait 20
stick 0 0
wait 10
shot $out/after-dead-zone.bmp
stick 12000 0
wait 20
stick 0 0
wait 10
shot $out/after-stick-third.bmp
stick 32767 0
wait 20
stick 0 0
wait 10
shot $out/after-stick.bmp
press start
wait 3
release start
wait 5
shot $out/pause-start.bmp
press start
wait 3
release start
wait 5
shot $out/resumed.bmp
quit
PAD

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:verify_asan_link_order=0"
# Without a window in front SDL2 ignores pads unless told otherwise.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 \
  RONDIVALE_VIRTUAL_PAD_SCRIPT="$out/pad.txt" LD_PRELOAD="$pad" \
  timeout 120 "$game" >"$out/game.log" 2>&1
status=$?
[ $status = 0 ] || { sed 's/^/game: /' "$out/game.log"; fail "the game ended with status $status"; }

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
check_same() {  # picture, picture, what
  if [ -f "$1" ] && [ -f "$2" ] && same "$1" "$2"; then echo "ok: $3"; else fail "$3 ($1, $2)"; fi
}
check_differ() {
  if [ -f "$1" ] && [ -f "$2" ] && ! same "$1" "$2"; then echo "ok: $3"; else fail "$3 ($1, $2)"; fi
}
check_same "$out/title.bmp" "$out/title-after-b.bmp" "B on the title menu changes nothing"
check_same "$out/story-a.bmp" "$out/story-return.png" "A shows the first story page as Return does"
check_differ "$out/village.bmp" "$out/story-a.bmp" "A turns the pages into play"
check_differ "$out/after-dpad.bmp" "$out/village.bmp" "the d-pad walks the hero"
check_same "$out/after-dead-zone.bmp" "$out/after-dpad.bmp" "a stick inside its dead zone does not"
# A third of the stick's way (12000 of 32767) is beyond the README's quarter; a fifth is not.
check_same "$out/title-stick-fifth.bmp" "$out/title.bmp" "a stick pushed a fifth of its way keeps the menu pointer"
check_differ "$out/title-stick-third.bmp" "$out/title.bmp" "a stick pushed a third of its way moves the menu pointer"
check_same "$out/title-stick-back.bmp" "$out/title.bmp" "the stick moves the pointer back up"
check_differ "$out/after-stick-third.bmp" "$out/after-dead-zone.bmp" "a stick pushed a third of its way walks the hero"
check_differ "$out/after-stick.bmp" "$out/after-stick-third.bmp" "the stick walks the hero"
check_same "$out/pause-start.bmp" "$out/pause-escape.png" "Start shows the pause menu as Escape does"
check_same "$out/resumed.bmp" "$out/after-stick.bmp" "Start goes back to play"
[ $failed = 0 ] && echo passed
exit $failed
