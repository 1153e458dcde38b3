#!/bin/sh
# The real game in a real X window: the window titled "Rondivale" appears, a screenshot is taken,
# and a window manager's close message ends the game with status 0.
# usage: window_test.sh GAME_BINARY SCREENSHOT_PNG
set -u
game=$1
shot=$2
here=$(cd "$(dirname "$0")" && pwd)

# A display number of our own, so parallel tests do not meet.
n=$(( ( $$ % 400 ) + 100 ))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$n"
for i in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Leaks are judged by the headless tests; the X11 and D-Bus libraries behind a real window keep
# allocations of their own that change from one version to the next.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$game" > /dev/null &
pid=$!
found=""
for i in $(seq 300); do
  if xdotool search --name '^Rondivale$' >/dev/null 2>&1; then found=yes; break; fi
  sleep 0.1
done
if [ -z "$found" ]; then echo "no window titled Rondivale appeared"; kill $pid; exit 1; fi
sleep 1
import -window root "$shot" || { echo "screenshot failed"; kill $pid; exit 1; }
/usr/bin/python3 "$here/close_window.py" Rondivale || { kill $pid; exit 1; }
status=0
for i in $(seq 100); do
  if ! kill -0 $pid 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "the game did not close"; kill $pid; exit 1; fi
wait $pid; status=$?
echo "exit status $status"
exit $status
