#!/bin/bash
# The web build in headless Chromium, side by side with the Linux game: the site is built (the
# libraries come from a cache when they were built before), served on 127.0.0.1 and opened in
# Debian's Chromium, driven through the DevTools protocol by web_browser.py: the title screen
# and the first story page equal the Linux game's; keys reach the game; the title tune is not
# silence; the picture is the largest whole multiple that fits the window, at several sizes;
# a game saved from the pause menu is loaded after a reload; the options screen's full screen
# fills the screen at 4:3 pixel for pixel and gives the fitted page back; Quit leaves the ending
# page; a browser refusing storage still plays and the page says so; a second Chromium, as a
# phone, plays the game by touch on the on-screen pad; a save during which the page is crashed
# or closed leaves the previous save or the new one; a site without its game data says why; the
# page threw no exception; a player's map opened from the page, dropped on it or carried by a
# link, and a run's link, on both browsers (web_maps.py), and the run recorded in the browser
# watched by the Linux game. Then the committed playthrough, replayed by the web build's replay
# tool under node, reaches the credits with the Linux replay's pictures.
# usage: web_test.sh LINUX_GAME LINUX_REPLAY_TOOL OUTPUT_FOLDER
# The output folder keeps the build log, both games' pictures and the figures (sizes, build
# time, time to the first frame).
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
linux_game=$1
linux_replay=$2
out=$3
logo_time=12        # s: the three 3 s logos and a margin, before the Linux title screen is taken
title_limit=120     # s for the Linux title screen to stand still

cd "$src"
. scripts/third_party.sh
if [ "${RONDIVALE_FRESH_CHECK:-}" = inner ]; then
  echo "skipped: inside the fresh-machine root the library sources are not beside the clone"
  exit 77
fi
if ! third_party_available; then
  echo "skipped: the web build's library sources are neither checked out in third_party/ nor" \
       "found as local mirrors (RONDIVALE_THIRD_PARTY)"
  exit 77
fi
if ! command -v chromium >/dev/null; then
  echo "skipped: Debian's chromium is not installed (scripts/setup.sh test installs it where" \
       "the library sources are found)"
  exit 77
fi
for tool in Xvfb xdotool import convert compare node; do
  command -v $tool >/dev/null || { echo "$tool is missing: scripts/setup.sh test installs it"; exit 1; }
done
/usr/bin/python3 -c 'import websocket' 2>/dev/null ||
  { echo "Debian's python3-websocket is missing: scripts/setup.sh test installs it"; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png "$out"/*.rgb "$out"/*.txt "$out"/*.log "$out"/*.map "$out"/*.run
work=$(mktemp -d "${TMPDIR:-/tmp}/rondivale-web.XXXXXX")
# Everything started from here on (emscripten, the browsers, node, the server, the game) keeps its
# temporary files in the test's folder, which goes with the test: Chromium alone left a folder in
# /tmp at every start.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
fail() {
  echo "FAILED: $*"
  for f in "$out"/*.txt "$work"/*.log; do
    [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }
  done
  exit 1
}
. "$here/xsession.sh"
cleanup() {
  [ -n "${browser_pid:-}" ] && kill "$browser_pid" 2>/dev/null
  [ -n "${phone_pid:-}" ] && kill "$phone_pid" 2>/dev/null
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  [ -n "${browser_pid:-}" ] && wait "$browser_pid" 2>/dev/null
  [ -n "${phone_pid:-}" ] && wait "$phone_pid" 2>/dev/null
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# --- the site
t0=$(date +%s)
scripts/web_build.sh "$out/build" >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"; fail "building the web site (log: $out/build.log)"; }
build_time=$(( $(date +%s) - t0 ))
zip=$(ls "$out"/build/rondivale-*-web.zip)
site=$out/build/site
echo "zip: $zip, $(du -k "$zip" | cut -f1) KiB, built in $build_time s"
{ echo "zip_kib $(du -k "$zip" | cut -f1)"; echo "build_seconds $build_time"
  for f in rondivale.wasm rondivale.js rondivale.data; do
    echo "${f#rondivale.}_kib $(( $(stat -c %s "$site/$f") / 1024 )) gzip $(( $(gzip -9 -c "$site/$f" | wc -c) / 1024 ))"
  done; } > "$out/figures.txt"

# --- the Linux game: the reference pictures
start_x || fail "Xvfb"
export SDL12COMPAT_WINDOW_SCALING=1 SDL_AUDIODRIVER=dummy
SDL_VIDEODRIVER=x11 "$linux_game" >"$work/linux-game.log" 2>&1 &
linux_pid=$!
wait_window Rondivale $linux_pid "$work/linux-game.log" || fail "the Linux game's window"
sleep $logo_time
w=$(xdotool search --name '^Rondivale$' | head -n 1)
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
import -window "$w" "$out/web-title-linux.png" || fail "screenshot of the Linux game"
for i in $(seq $title_limit); do
  sleep 1
  import -window "$w" "$out/linux-later.png" || fail "screenshot of the Linux game"
  same "$out/linux-later.png" "$out/web-title-linux.png" && break
  mv "$out/linux-later.png" "$out/web-title-linux.png"
done
rm -f "$out/linux-later.png"
xdotool mousemove --window "$w" 20 20 >/dev/null 2>&1; xdotool windowfocus "$w" >/dev/null 2>&1
tap Down; tap Up; tap Return
sleep 1
import -window "$w" "$out/web-story-linux.png" || fail "screenshot of the Linux game"
close_game Rondivale $linux_pid || fail "closing the Linux game"
wait $linux_pid
stop_x
for p in title story; do
  convert "$out/web-$p-linux.png" -depth 8 "rgb:$work/$p.rgb" || fail "reading web-$p-linux.png"
done

# --- the server: the site, and beside it a copy without its game data
mkdir -p "$work/www/broken"
ln -s "$site" "$work/www/game"
for f in index.html page.js loader.js maps.js rondivale.js rondivale.wasm; do ln -s "$site/$f" "$work/www/broken/$f"; done
/usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$work/www" 0 >"$work/server.log" 2>&1 &
server_pid=$!
for i in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break; sleep 0.1
done
[ -n "$port" ] || fail "the web server did not start"

# --- the browser: a new profile every time, nothing from the network but 127.0.0.1
mkdir "$work/profile"
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --autoplay-policy=no-user-gesture-required --window-size=1024,768 \
  --user-data-dir="$work/profile" --remote-debugging-port=0 about:blank >"$work/browser.log" 2>&1 &
browser_pid=$!
for i in $(seq 300); do [ -s "$work/profile/DevToolsActivePort" ] && break; sleep 0.1; done
cdp_port=$(head -n 1 "$work/profile/DevToolsActivePort" 2>/dev/null)
[ -n "$cdp_port" ] || fail "Chromium did not open its DevTools port"

# The phone's: sound only after a touch, as on a phone.
mkdir "$work/phone-profile"
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/phone-profile" --remote-debugging-port=0 about:blank >"$work/phone-browser.log" 2>&1 &
phone_pid=$!
for i in $(seq 300); do [ -s "$work/phone-profile/DevToolsActivePort" ] && break; sleep 0.1; done
phone_port=$(head -n 1 "$work/phone-profile/DevToolsActivePort" 2>/dev/null)
[ -n "$phone_port" ] || fail "the phone's Chromium did not open its DevTools port"

CDP_PORT=$cdp_port CDP_PHONE_PORT=$phone_port /usr/bin/python3 "$here/web_browser.py" "http://127.0.0.1:$port/game/" \
  "$work/title.rgb" "$work/story.rgb" "$out" || fail "in the browser"
# A player's map and the links that carry maps and runs, on both browsers; the run recorded in
# the browser is then watched by the Linux game, to the same frame.
CDP_PORT=$cdp_port CDP_PHONE_PORT=$phone_port /usr/bin/python3 "$here/web_maps.py" "http://127.0.0.1:$port/game/" \
  tests/runs/mine.map tests/runs/mine.run "$out" || fail "a player's map in the browser"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$linux_game" --replay "$out/browser.run" \
  --map tests/runs/mine.map >"$out/browser-run-linux.txt" 2>&1 ||
  fail "the run recorded in the browser, watched by the Linux game: $(cat "$out/browser-run-linux.txt")"
echo "the run recorded in the browser, watched by the Linux game: $(cat "$out/browser-run-linux.txt")"
cat "$out/maps-figures.txt" >>"$out/figures.txt"
for f in "$out"/*.rgb; do
  convert -size 320x240 -depth 8 "rgb:$f" "${f%.rgb}.png" && rm -f "$f"
done

# --- the playthrough, in WebAssembly under node and on Linux: the same pictures
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
nice -n 10 cmake --build "$out/build/game" -j2 --target rondivale-replay-node >"$out/replay-build.log" 2>&1 ||
  { tail -n 30 "$out/replay-build.log"; fail "building the replay tool for node"; }
rm -rf "$out/replay-linux" "$out/replay-node"
"$linux_replay" --quiet --shots-dir "$out/replay-linux" tests/playthrough.keys >"$out/replay-linux.txt" 2>&1 ||
  fail "the Linux replay of tests/playthrough.keys"
# The tool under node reaches files by paths relative to the folder it starts in.
node --no-experimental-fetch "$out/build/game/rondivale-replay-node.js" --quiet \
  --shots-dir "$(realpath --relative-to=. "$out")/replay-node" tests/playthrough.keys >"$out/replay-node.txt" 2>&1 ||
  fail "the web build's replay of tests/playthrough.keys under node"
shots=0
for f in "$out"/replay-linux/docs/screens/*.png; do
  web=$out/replay-node/docs/screens/$(basename "$f")
  [ -f "$web" ] && same "$f" "$web" || fail "the web replay's $(basename "$f") differs from the Linux one"
  shots=$((shots + 1))
done
[ "$shots" -gt 0 ] || fail "the Linux replay took no pictures"
echo "the playthrough under node reaches the credits with the Linux replay's $shots pictures"
cat "$out/figures.txt"
echo "passed"
