# Shared by the tests that drive the real game in an X window (sourced, not run).
#   start_x [WxH]      starts Xvfb on a display of its own (a screen of 1024x768 unless given)
#                      and exports DISPLAY
#   stop_x             stops it
#   wait_window TITLE PID [LOG] [LIMIT]
#                      waits up to LIMIT s (default 30) until a window with that title exists;
#                      if the game ends first, says so and shows what it wrote to LOG
#   tap KEY [HOLD]     presses and releases a key, held over more than one 33 ms frame
#   shot FILE          a screenshot of the whole screen
#   window_size TITLE  prints the size of the window with that title, as WIDTHxHEIGHT

start_x() {
  # Xvfb picks a free display number itself and writes it to us: tests running side by side
  # never race for the same number. -noreset: by default the server resets when its last client
  # leaves (our xdpyinfo probe, or a game that just quit), and a game that connects during the
  # reset is refused with "x11 not available".
  dfile=$(mktemp "${TMPDIR:-/tmp}/rondivale-display.XXXXXX")
  Xvfb -displayfd 9 -noreset -screen 0 "${1:-1024x768}x24" -nolisten tcp 9>"$dfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for i in $(seq 200); do [ -s "$dfile" ] && break; sleep 0.1; done
  n=$(tr -dc '0-9' < "$dfile"); rm -f "$dfile"
  [ -n "$n" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$n"
  for i in $(seq 200); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start"; return 1
}

# Waits for Xvfb to end, so that its lock and socket in /tmp are gone when the test ends.
# Safe under set -e, in a trap too.
stop_x() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}

wait_window() {
  for i in $(seq $(( ${4:-30} * 10 ))); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
    if ! kill -0 "$2" 2>/dev/null; then
      echo "the game ended before its window appeared"
      [ -n "${3:-}" ] && sed 's/^/game: /' "$3"
      return 1
    fi
    sleep 0.1
  done
  echo "no window titled $1 appeared"; return 1
}

tap() {
  xdotool keydown "$1"; sleep "${2:-0.15}"; xdotool keyup "$1"; sleep 0.15
}

shot() { import -window root "$1"; }

window_size() {
  xwininfo -id "$(xdotool search --name "^$1\$" | head -n 1)" |
    awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# close_game TITLE PID: closes the window as a window manager would and waits up to 30 s for the
# game to end. The message is sent again every 2 s: on a busy machine the first one can arrive
# before the window listens for it.
close_game() {
  for i in $(seq 15); do
    /usr/bin/python3 "$(dirname "$0")/close_window.py" "$1" 2>/dev/null || true
    for j in $(seq 20); do
      kill -0 "$2" 2>/dev/null || return 0
      sleep 0.1
    done
  done
  echo "the game did not close"; return 1
}
