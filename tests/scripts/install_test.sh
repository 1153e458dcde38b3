#!/bin/sh
# The Debian package as a player gets it: built with CPack, checked for its dependencies, unpacked
# and started through its launcher in a real X window (1280x960 on the 1920x1080 screen). A game
# saved in one session is loaded in the next from the player's own folder under the XDG data
# folder, not from where it started.
# usage: install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

rm -rf "$work"; mkdir -p "$work"
echo "packaging"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/rondivale_*.deb)
# Read whole first: grep -q leaving early would kill dpkg-deb before it removes its folder in /tmp.
dpkg-deb -I "$deb" >"$work/package/info.txt"
grep -q 'Depends: libsdl1.2debian' "$work/package/info.txt" || { echo "dependencies missing"; exit 1; }
# As root, let apt check that the dependencies can be met on this system (it installs nothing).
if [ "$(id -u)" -eq 0 ]; then
  apt-get install -s "$deb" >/dev/null || { echo "the package cannot be installed here"; exit 1; }
fi
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/rondivale usr/libexec/rondivale/rondivale usr/share/rondivale/res/maps/village.map \
         usr/share/applications/org.mistlake.Rondivale.desktop \
         usr/share/metainfo/org.mistlake.Rondivale.metainfo.xml \
         usr/share/icons/hicolor/256x256/apps/rondivale.png; do
  [ -e "$work/root/$f" ] || { echo "the package lacks $f"; exit 1; }
done
desktop-file-validate "$work/root/usr/share/applications/org.mistlake.Rondivale.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.mistlake.Rondivale.metainfo.xml" \
  >"$work/appstream.log" || { cat "$work/appstream.log"; exit 1; }

start_x 1920x1080
# The game goes with the test, whatever step failed.
trap 'if [ -n "${game:-}" ]; then kill "$game" 2>/dev/null || true; fi; stop_x' EXIT
export XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cd "$work"   # started from anywhere: the launcher moves into the player's folder

# The logos are timed from the start of the game: skipping them by key would race the clock on
# a busy machine, so the test waits them out (three logos of three seconds).
wait_title() {
  wait_window Rondivale $game "$work/game.log"
  sleep 10
}

echo "first session: New, the story, the village, Save, Quit, quit"
"$work/root/usr/bin/rondivale" >"$work/game.log" 2>&1 &
game=$!
wait_title
size=$(window_size Rondivale)
[ "$size" = 1280x960 ] || { echo "the launcher's window is $size on a 1920x1080 screen"; exit 1; }
tap Return                                     # "New"
for k in 1 2 3 4 5; do tap space; done         # five story pages
sleep 1
shot "$work/first.png"
tap Escape                                     # pause
tap Right 0.1                                  # "Save"
tap Return
tap Right 0.1; tap Down 0.1                    # "Quit": back to the title
tap Return
tap Escape                                     # quit the game
for i in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then echo "the game did not quit"; kill $game; exit 1; fi
[ "$(cat "$XDG_DATA_HOME/rondivale/save.sav")" = 0 ] || { echo "no save in the player's folder"; exit 1; }
[ ! -e "$work/save.sav" ] || { echo "the save landed where the launcher was started"; exit 1; }

echo "second session: Load restores the village exactly as it was entered"
"$work/root/usr/bin/rondivale" >"$work/game.log" 2>&1 &
game=$!
wait_title
tap Right 0.1                                  # "Load"
tap Return
sleep 1
shot "$work/second.png"
close_game Rondivale $game || { shot "$work/stuck.png"; echo "see stuck.png"; kill $game; exit 1; }
if ! cmp -s "$work/first.png" "$work/second.png"; then
  compare -metric AE "$work/first.png" "$work/second.png" /dev/null 2>&1 | sed 's/^/pixels differing: /'
  echo "the loaded game does not show the saved map"; exit 1
fi
echo "saved, quit and loaded from $XDG_DATA_HOME/rondivale"
