#!/bin/sh
# Installs the map editor for Rondivale's maps: Tiled (and python3 for the map check) from
# Debian's packages, only what is missing, through sudo when not root; and the game's extension
# for Tiled in your Tiled extensions folder, $XDG_CONFIG_HOME/tiled/extensions/rondivale (by
# default ~/.config/tiled/extensions/rondivale). Nothing else of yours is touched: Tiled's
# settings, other extensions and your maps stay as they are. Run it again after updating the
# project.
#   ./mapeditor.sh            install (or update) Tiled and the extension
#   ./mapeditor.sh --remove   take the extension away again (Tiled stays)
set -eu
cd "$(dirname "$0")"
project=$(pwd)
target="${XDG_CONFIG_HOME:-$HOME/.config}/tiled/extensions/rondivale"

case "${1:-}" in
  "") ;;
  --remove) rm -rf "$target"; echo "Removed $target"; exit 0 ;;
  *) echo "usage: $0 [--remove]" >&2; exit 2 ;;
esac

. scripts/packages.sh
# python3 runs tools/can_finish.py, which tells whether a map can be finished.
install_missing tiled python3

# Tiled's "Play in Rondivale" (Map menu, F6) runs the game from this folder: the game built
# by ./play.sh when there is one, else an installed rondivale.
if [ -x "$project/build/rondivale" ]; then game="$project/build/rondivale"; else game=rondivale; fi

# Written beside the old copy and moved into place, so Tiled never loads half an extension.
mkdir -p "$(dirname "$target")"
fresh="$target.new.$$"
rm -rf "$fresh"
mkdir "$fresh"
trap 'rm -rf "$fresh"' EXIT
cp tools/tiled/rondivale.js tools/tiled/rondivale-tiles.png "$fresh/"
printf '%s\n%s\n' "$project" "$game" >"$fresh/game.txt"
rm -rf "$target"
mv "$fresh" "$target"
trap - EXIT

echo "Installed the Rondivale extension for Tiled in $target"
echo "Try it:  mkdir -p mymaps && cp res/maps/cave3.map mymaps/mine.map && tiled mymaps/mine.map"
echo "Play it: build/rondivale --map mymaps/mine.map   (or Map > Play in Rondivale, F6, in Tiled)"
