#!/bin/sh
# The README's picture of a map open in Tiled: desert1 at 250 %, under Xvfb, with the project's
# extension in a private Tiled settings folder (nothing of yours is read or changed).
#   tools/tiled/make_screenshot.sh [OUT]      (default docs/screens/tiled-map.png)
# It clicks at fixed places of Tiled 1.8's default layout on a 1280x800 screen (the Project and
# Properties panels closed, the zoom box, the scroll wheel), so look at the picture it makes.
set -eu
cd "$(dirname "$0")/../.."
out=${1:-docs/screens/tiled-map.png}
work=$(mktemp -d)
trap 'kill "$tpid" 2>/dev/null; stop_x; rm -rf "$work"' EXIT
tpid=
. tests/scripts/xsession.sh
mkdir -p "$work/config" "$work/run" "$work/tmp" "$work/maps"
chmod 700 "$work/run"
XDG_CONFIG_HOME="$work/config" ./mapeditor.sh >/dev/null
cp res/maps/desert1.map "$work/maps/"
start_x 1280x800
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
tiled "$work/maps/desert1.map" >"$work/tiled.log" 2>&1 &
tpid=$!
for i in $(seq 150); do xdotool search --name "desert1" >/dev/null 2>&1 && break; sleep 0.2; done
sleep 2
w=$(xdotool search --name "desert1" | head -1)
xdotool windowmove "$w" 0 0 windowsize "$w" 1280 800
sleep 1
xdotool mousemove 252 31 click 1; sleep 0.5                        # close Project
xdotool mousemove 262 100 click 1; sleep 0.5                       # close Properties
xdotool mousemove 1145 785 click --repeat 3 1; sleep 0.3           # the zoom box
xdotool type "250"; xdotool key Return; sleep 0.5
xdotool mousemove 900 762 mousedown 1 mousemove 500 762 mousemove 0 762 mouseup 1; sleep 0.3
xdotool mousemove 990 550 mousedown 1 mousemove 990 420 mousemove 990 330 mouseup 1; sleep 0.3
xdotool mousemove 500 400 click --repeat 3 --delay 100 5 click --repeat 5 --delay 100 7
xdotool mousemove 1140 250; sleep 0.5
import -window root "$out"
echo "wrote $out"
