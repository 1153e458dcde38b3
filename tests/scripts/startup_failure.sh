#!/bin/sh
# The real game where it cannot start: no display (the X11 driver without DISPLAY, or with one
# that leads nowhere) or no sound device (an audio driver that cannot open). Each time it must
# print one line "rondivale: <reason>" on standard error, nothing on standard output, and end
# with status 1 -- never a crash, a hang or a sanitizer report.
# usage: startup_failure.sh GAME_BINARY
set -u
game=$1
failures=0
# In the sanitizer build a report is a failure, but the tally of suppressed library leaks is not
# the game's output.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}print_suppressions=0"

# A display number that no X server answers.
n=4711
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

out= err=
trap 'rm -f "$out" "$err"' EXIT
check() {  # description, then the environment for the game
  what=$1; shift
  out=$(mktemp) err=$(mktemp)
  env -u DISPLAY "$@" timeout 60 "$game" >"$out" 2>"$err"
  status=$?
  lines=$(wc -l <"$err")
  problem=""
  [ "$status" -eq 1 ] || problem="exit status $status, not 1"
  [ -z "$problem" ] && [ "$lines" -ne 1 ] && problem="$lines lines on standard error, not 1"
  [ -z "$problem" ] && ! grep -q '^rondivale: ..*' "$err" && problem="no 'rondivale: <reason>' line"
  [ -z "$problem" ] && [ -s "$out" ] && problem="output on standard output"
  if [ -n "$problem" ]; then
    echo "FAIL $what: $problem"
    echo "-- stderr:"; cat "$err"
    echo "-- stdout:"; cat "$out"
    failures=$((failures + 1))
  else
    echo "ok   $what: $(cat "$err")"
  fi
  rm -f "$out" "$err"
}

check "X11 without DISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
check "X11 with DISPLAY=:$n, where no server runs" SDL_VIDEODRIVER=x11 DISPLAY=":$n" SDL_AUDIODRIVER=dummy
check "a video driver that does not exist" SDL_VIDEODRIVER=no-such-video SDL_AUDIODRIVER=dummy
check "an audio driver that does not exist" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-audio
if [ ! -e /dev/dsp ]; then
  check "the OSS driver without /dev/dsp" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dsp
fi
# SDL starts, but the device does not open: the disk driver writing into a missing folder.
check "an audio device that does not open" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE=/nonexistent-folder/rondivale.raw
check "neither display nor sound" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-audio

exit $((failures > 0))
