#!/bin/sh
# Builds the game for the browser: BUILD_FOLDER/site (index.html and what it loads) and
# BUILD_FOLDER/rondivale-<version>-web.zip of it, for any static web host.
# usage: scripts/web_build.sh [BUILD_FOLDER]   (default build-web)
# Installs what it needs from Debian's packages (only what is missing), checks out the library
# sources (third_party/), builds the libraries once with emscripten, then the game and the site.
# The built libraries are also kept in /tmp/rondivale-web-cache/<key>, the key naming the
# libraries' commits, the compiler, the build scripts and the patches, so another copy of the
# project reuses them. The steps every platform shares are in scripts/cross_build.sh; here is
# what the browser needs.
set -eu
cd "$(dirname "$0")/.."
. scripts/cross_build.sh
out=${1:-build-web}
cache_root=${RONDIVALE_WEB_CACHE:-/tmp/rondivale-web-cache}
packages="emscripten binaryen nodejs cmake make zip git patch python3-fonttools"
libs_script=scripts/web_libs.sh
key_files="packaging/web/patches/*.patch"
# emcc finds Debian's acorn there when the node first on the PATH is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
compiler_version() { emcc --version | head -n 1; }
configure_game() {  # cmake options
  inc=$prefix/include/SDL
  emcmake cmake "$@" \
    -DSDL_INCLUDE_DIR="$inc" -DSDL_LIBRARY_TEMP="$prefix/lib/libSDL.a" \
    -DSDL_IMAGE_INCLUDE_DIR="$inc" -DSDL_IMAGE_LIBRARY="$prefix/lib/libSDL_image.a" \
    -DSDL_MIXER_INCLUDE_DIR="$inc" -DSDL_MIXER_LIBRARY="$prefix/lib/libSDL_mixer.a" \
    -DSDL_TTF_INCLUDE_DIR="$inc" -DSDL_TTF_LIBRARY="$prefix/lib/libSDL_ttf.a"
}
build_game

# --- the site
name=rondivale-$version-web
site=$out/site
rm -rf "$out/stage"; mkdir -p "$out/stage/$name/licenses"
stage=$out/stage/$name
cp "$game/rondivale.js" "$game/rondivale.wasm" "$game/rondivale.data" "$stage/"
cp packaging/web/index.html packaging/web/page.js packaging/web/loader.js packaging/web/maps.js "$stage/"
# The files the page fetches after the start (packaging/web/loader.js), beside the package.
mkdir -p "$stage/res" && cp -r res/music res/sounds "$stage/res/"
cp packaging/icons/64/rondivale.png "$stage/icon.png"
licences "$stage/licenses"
rm -rf "$site"; cp -a "$stage" "$site"

rm -f "$out/$name.zip.part"
(cd "$out/stage" && zip -q -r -X "$out/$name.zip.part" "$name")
mv "$out/$name.zip.part" "$out/$name.zip"
echo "Built $site and $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB) in $(( $(date +%s) - t0 )) s"
