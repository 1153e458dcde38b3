#!/bin/bash
# The Windows zip under Wine, side by side with the Linux game: the zip is built (the libraries
# come from a cache when they were built before), unpacked into a new folder and started with
# Wine in Xvfb. Its window "Rondivale" appears; after the logos its title screen is the Linux
# game's title screen pixel for pixel (both at the window's own 320x240); Down, Up and Return
# start a new game on the same first story page; the window manager's close message ends it with
# status 0. Then, with one picture taken out of res/ and the window left to the game, the window
# is 1280x960 on the 1920x1080 screen and stdout.txt beside the program holds exactly that
# picture's one "Failed to load" line; a run recorded by the Linux game replays to the same
# frame; and with SDL's disk sound driver the title tune is heard (not silence).
# usage: windows_test.sh LINUX_GAME OUTPUT_FOLDER
# The output folder keeps the build log, both games' screenshots, what they printed and the
# figures (zip size, build time, time from the start to the title screen).
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
linux_game=$1
out=$2
logo_time=12        # s: the three 3 s logos and a margin, before the Linux title screen is taken
title_limit=120     # s from Wine's start of the program to its title screen
page_limit=20       # s from Return to the story page
window_limit=120    # s until Wine shows the window
boot_limit=600      # s for Wine to make a new prefix
missing=res/backgrounds/scene2.png   # a story picture, loaded at start-up, on no early screen
tune_after=12       # s after the window: the title tune starts with the third logo, at 6 s
replay_limit=120    # s for Wine to start the game and play the 6 s replay

cd "$src"
. scripts/third_party.sh
if [ "${RONDIVALE_FRESH_CHECK:-}" = inner ]; then
  echo "skipped: inside the fresh-machine root the library sources are not beside the clone"
  exit 77
fi
if ! third_party_available; then
  echo "skipped: the Windows libraries' sources are neither checked out in third_party/ nor" \
       "found as local mirrors (RONDIVALE_THIRD_PARTY)"
  exit 77
fi
for tool in wine unzip Xvfb xdotool import compare; do
  command -v $tool >/dev/null || { echo "$tool is missing: scripts/setup.sh test installs it"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt "$out"/*.log
fail() {
  echo "FAILED: $*"
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$out/screen-at-failure.png" 2>/dev/null
    xwininfo -root -tree >"$out/windows-at-failure.log" 2>&1
  fi
  for f in "$out"/*.txt "$out"/*.log; do
    [ -f "$f" ] && [ "$f" != "$out/build.log" ] && { echo "--- $f"; tr -d '\r' < "$f" | tail -n 20; }
  done
  echo "screenshots: $(ls "$out"/*.png 2>/dev/null | tr '\n' ' ')"
  exit 1
}

# --- the zip
t0=$(date +%s)
# Building starts no Wine: any Wine it started would make its prefix here, and its own folder in
# this TMPDIR, instead of in the builder's home and /tmp.
build_tmp=$(mktemp -d "${TMPDIR:-/tmp}/rondivale-windows-build.XXXXXX")
WINEPREFIX="$build_tmp/wine" TMPDIR="$build_tmp" scripts/windows_build.sh "$out/build" >"$out/build.log" 2>&1 || {
  rm -rf "$build_tmp"; tail -n 40 "$out/build.log"; fail "building the Windows zip (log: $out/build.log)"; }
if [ -e "$build_tmp/wine" ]; then
  WINEPREFIX="$build_tmp/wine" TMPDIR="$build_tmp" wineserver -k >/dev/null 2>&1
  rm -rf "$build_tmp"
  fail "building the Windows zip started Wine (libtool's winepath?): a Wine prefix in the builder's home and a folder in /tmp would be left behind"
fi
rm -rf "$build_tmp"
build_time=$(( $(date +%s) - t0 ))
zip=$(ls "$out"/build/rondivale-*-windows-x64.zip)
echo "zip: $zip, $(du -k "$zip" | cut -f1) KiB, built in $build_time s"

work=$(mktemp -d "${TMPDIR:-/tmp}/rondivale-wine.XXXXXX")
# Wine's and the game's temporary files go with the test's folder.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
. "$here/xsession.sh"
cleanup() {
  [ -n "${wine_pid:-}" ] && kill "$wine_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$zip" -d "$work" || fail "unzip"
game=$work/Rondivale
for f in rondivale.exe SDL.dll SDL2.dll README.txt res/icons/icon.bmp licenses/SDL2.txt; do
  [ -e "$game/$f" ] || fail "the zip has no Rondivale/$f"
done
x86_64-w64-mingw32-objdump -h "$game/rondivale.exe" | grep -q '\.rsrc' || fail "rondivale.exe holds no icon"

start_x 1920x1080 || fail "Xvfb"
t=$(date +%s)
timeout $boot_limit wine wineboot --init >"$out/wineboot.log" 2>&1 || fail "wineboot"
echo "new Wine prefix in $(( $(date +%s) - t )) s"

# The tests' own dummy video driver would give no window: the Linux game is given X11, and the
# Windows one no choice at all, so that SDL takes Windows' own. The two games' pictures are
# compared at their own 320x240, which the 1920x1080 screen would otherwise make 1280x960.
export SDL12COMPAT_WINDOW_SCALING=1 SDL_AUDIODRIVER=dummy

window_of() {  # title → the first window id with that name
  xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}
shoot() {  # window, file: the window's own picture
  import -window "$1" "$2" 2>/dev/null
}
same() {  # picture, picture: identical pixels
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
press() {  # window, keys...
  w=$1; shift
  xdotool mousemove --window "$w" 20 20 >/dev/null 2>&1
  xdotool windowfocus "$w" >/dev/null 2>&1
  for k in "$@"; do tap "$k"; done
}
ms() { echo $(( $(date +%s%N) / 1000000 )); }
seconds() { printf '%d.%01d' $(( $1 / 1000 )) $(( $1 % 1000 / 100 )); }  # ms → "s.d"
# until_shown WINDOW REFERENCE SHOT LIMIT: shoots the window until it shows the reference
# picture; prints the milliseconds it took
until_shown() {
  t=$(ms)
  while :; do
    shoot "$1" "$3" && same "$3" "$2" && break
    [ $(( $(ms) - t )) -gt $(( $4 * 1000 )) ] && return 1
    sleep 0.25
  done
  echo $(( $(ms) - t ))
}
ended_with() {  # pid, status expected
  wait "$1"; st=$?
  [ "$st" = "$2" ] || fail "the game ended with status $st"
}

# --- the Linux game: the reference pictures
SDL_VIDEODRIVER=x11 "$linux_game" >"$out/linux-game.txt" 2>&1 &
linux_pid=$!
wait_window Rondivale $linux_pid "$out/linux-game.txt" || fail "the Linux game's window"
sleep $logo_time
w=$(window_of Rondivale)
# The title screen stands still: two pictures a second apart are the same.
shoot "$w" "$out/windows-title-linux.png" || fail "screenshot of the Linux game"
for i in $(seq $title_limit); do
  sleep 1
  shoot "$w" "$out/linux-later.png" || fail "screenshot of the Linux game"
  same "$out/linux-later.png" "$out/windows-title-linux.png" && break
  mv "$out/linux-later.png" "$out/windows-title-linux.png"
done
rm -f "$out/linux-later.png"
press "$w" Down Up Return
sleep 1
shoot "$w" "$out/windows-story-linux.png" || fail "screenshot of the Linux game"
close_game Rondivale $linux_pid || fail "closing the Linux game"
ended_with $linux_pid 0
size=$(identify -format '%wx%h' "$out/windows-title-linux.png")
[ "$size" = 320x240 ] || fail "the Linux window is $size"

# --- the Windows game
cd "$game"
t=$(ms)
env -u SDL_VIDEODRIVER wine rondivale.exe >"$out/wine-console.txt" 2>&1 &
wine_pid=$!
if ! wait_window Rondivale $wine_pid "$out/wine-console.txt" $window_limit; then
  # Now and then Wine fails to make the first window of a new prefix: the game ends at once with
  # "Couldn't create window: Environment variable not found" in stderr.txt (a stale Windows error
  # code: CreateWindow failed without setting one). That failure alone, on this first start
  # alone, is followed by one more start, and said so; any other failure, or the same one again,
  # fails the test.
  kill -0 $wine_pid 2>/dev/null && fail "the Windows game's window"
  wait $wine_pid
  grep -q "Couldn't create window: Environment variable not found" stderr.txt 2>/dev/null ||
    fail "the Windows game's window"
  echo "Wine could not make the game's first window, started again; stderr.txt said: $(tr -d '\r' < stderr.txt)"
  mv stderr.txt "$out/wine-stderr-first-start.txt"; rm -f stdout.txt
  t=$(ms)
  env -u SDL_VIDEODRIVER wine rondivale.exe >"$out/wine-console.txt" 2>&1 &
  wine_pid=$!
  wait_window Rondivale $wine_pid "$out/wine-console.txt" $window_limit || fail "the Windows game's window"
fi
w=$(window_of Rondivale)
window_ms=$(( $(ms) - t ))
title_after=$(until_shown "$w" "$out/windows-title-linux.png" "$out/windows-title-wine.png" $title_limit) ||
  fail "Wine's title screen differs from the Linux one (windows-title-*.png)"
title_ms=$(( window_ms + title_after ))
echo "Wine: window after $(seconds $window_ms) s, the title screen as on Linux after $(seconds $title_ms) s"
press "$w" Down Up Return
until_shown "$w" "$out/windows-story-linux.png" "$out/windows-story-wine.png" $page_limit >/dev/null ||
  fail "Wine's first story page differs from the Linux one (windows-story-*.png)"
close_game Rondivale $wine_pid || fail "closing the Windows game"
ended_with $wine_pid 0
wine_pid=""
# SDL's main glue deletes stdout.txt again when nothing was written to it.
if [ -f stdout.txt ]; then
  cp stdout.txt "$out/wine-stdout.txt"
  ! grep -q 'Failed to load' stdout.txt || fail "the full game failed to load a picture"
fi

# --- one picture missing: its one line in stdout.txt; the window as a player gets it
rm -f stdout.txt stderr.txt "$missing"
# This start also lists the DLLs Wine loads: XInput1_4.dll must not be among them, as Wine's copy
# can fault the program on its way out when SDL unloads it (1 close in 10 to 25 did so here).
env -u SDL_VIDEODRIVER -u SDL12COMPAT_WINDOW_SCALING WINEDEBUG=+loaddll wine rondivale.exe >"$out/wine-console-missing.txt" 2>&1 &
wine_pid=$!
wait_window Rondivale $wine_pid "$out/wine-console-missing.txt" $window_limit || fail "the Windows game without $missing: its window"
size=$(window_size Rondivale)
[ "$size" = 1280x960 ] || fail "the Windows game's own window is $size on the 1920x1080 screen"
echo "the Windows game's own window: $size on the 1920x1080 screen"
sleep 2
close_game Rondivale $wine_pid || fail "closing the Windows game without $missing"
ended_with $wine_pid 0
wine_pid=""
grep -q 'Loaded .*SDL2.dll' "$out/wine-console-missing.txt" ||
  fail "Wine listed no loaded DLLs (WINEDEBUG=+loaddll)"
! grep -qi 'Loaded .*xinput' "$out/wine-console-missing.txt" ||
  fail "the game loaded XInput: SDL's gamepad support was not switched off"
tr -d '\r' < stdout.txt > "$out/wine-stdout-missing.txt"
lines=$(grep -c '' "$out/wine-stdout-missing.txt")
line=$(head -n 1 "$out/wine-stdout-missing.txt")
[ "$lines" = 1 ] && [[ "$line" == "Failed to load $missing because "?* ]] ||
  fail "stdout.txt without $missing holds $lines lines, not its one 'Failed to load' line"
echo "without $missing, stdout.txt says: $line"

# --- a run recorded by the Linux game (tests/runs/mine.run) replays under Wine to the same
# frame: the replay checks that the exit comes in the run's last frame with its time and deaths,
# and says so in stdout.txt.
cp "$src/tests/runs/mine.run" "$src/tests/runs/mine.map" .
rm -f stdout.txt stderr.txt
env -u SDL_VIDEODRIVER wine rondivale.exe --replay mine.run --map mine.map >"$out/wine-console-replay.txt" 2>&1 &
wine_pid=$!
for i in $(seq $replay_limit); do kill -0 $wine_pid 2>/dev/null || break; sleep 1; done
kill -0 $wine_pid 2>/dev/null && fail "the replay under Wine did not end within $replay_limit s"
ended_with $wine_pid 0
wine_pid=""
replayed=$(tr -d '\r' < stdout.txt 2>/dev/null | tail -n 1)
[ "$replayed" = "rondivale: replayed mine.map in 0:02.27 (69 frames), 0 deaths" ] ||
  fail "the replay under Wine said '$replayed' (stderr.txt: $(tr -d '\r' < stderr.txt 2>/dev/null))"
echo "a Linux run under Wine: $replayed"
rm -f mine.run mine.map stdout.txt stderr.txt

# --- sound: the title tune is Ogg Vorbis, decoded by the static libvorbis inside SDL_mixer.dll.
# Wine in Xvfb has no sound device; SDL's disk driver writes what would be heard to a file.
cp "$src/$missing" "$missing"
rm -f stdout.txt stderr.txt
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  wine rondivale.exe >"$out/wine-console-sound.txt" 2>&1 &
wine_pid=$!
wait_window Rondivale $wine_pid "$out/wine-console-sound.txt" $window_limit || fail "the Windows game with the disk sound driver: its window"
sleep $tune_after
close_game Rondivale $wine_pid || fail "closing the Windows game with the disk sound driver"
ended_with $wine_pid 0
wine_pid=""
[ "$(tr -d '\000' < "$work/sound.raw" | head -c 1 | wc -c)" = 1 ] ||
  fail "the title tune is silent: SDL_mixer.dll played no Ogg Vorbis"
echo "the title tune plays: $(( $(stat -c %s "$work/sound.raw") / 1024 )) KiB of sound written"

{ echo "zip_kib $(du -k "$zip" | cut -f1)"; echo "build_seconds $build_time"
  echo "wine_window_seconds $(seconds $window_ms)"; echo "wine_title_seconds $(seconds $title_ms)"; } > "$out/figures.txt"
echo "passed"
