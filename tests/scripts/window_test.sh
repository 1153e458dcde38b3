#!/bin/sh
# The real game in a real X window: the window titled "Rondivale" appears, a screenshot is taken,
# and a window manager's close message ends the game with status 0.
# usage: window_test.sh GAME_BINARY SCREENSHOT_PNG
set -u
game=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

start_x || exit 1
trap stop_x EXIT
# Leaks are judged by the headless tests; the X11 and D-Bus libraries behind a real window keep
# allocations of their own that change from one version to the next.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
log=$(mktemp); trap 'stop_x; rm -f "$log"' EXIT
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$game" > "$log" 2>&1 &
pid=$!
wait_window Rondivale $pid "$log" || { kill $pid 2>/dev/null; exit 1; }
sleep 1
shot "$2" || { echo "screenshot failed"; kill $pid; exit 1; }
close_game Rondivale $pid || { kill $pid; exit 1; }
wait $pid; status=$?
echo "exit status $status"
exit $status
