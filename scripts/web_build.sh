#!/bin/sh
# Builds the game for the browser: BUILD_FOLDER/site (index.html and what it loads) and
# BUILD_FOLDER/rondivale-<version>-web.zip of it, for any static web host.
# usage: scripts/web_build.sh [BUILD_FOLDER]   (default build-web)
# Installs what it needs from Debian's packages (only what is missing), checks out the library
# sources (third_party/), builds the libraries once with emscripten, then the game and the site.
# The built libraries are also kept in /tmp/rondivale-web-cache/<key>, the key naming the
# libraries' commits, the compiler, the build script and the patches, so another copy of the
# project reuses them.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/third_party.sh
. scripts/library_cache.sh
out=${1:-build-web}
cache_root=${RONDIVALE_WEB_CACHE:-/tmp/rondivale-web-cache}
t0=$(date +%s)

install_missing emscripten binaryen nodejs cmake make zip git patch python3-fonttools
third_party_fetch
# emcc finds Debian's acorn there when the node first on the PATH is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix=$out/prefix
version=$(sed -n 's/^project(Rondivale VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

# --- the libraries
key=$( { git ls-tree HEAD third_party/; emcc --version | head -n 1
         cat scripts/web_libs.sh packaging/web/patches/*.patch; } | sha256sum | cut -c1-16)
libraries_ready "$key" "$cache_root" "$prefix" scripts/web_libs.sh "$out/libs"

# --- the game, from the same sources as on Linux
game=$out/game
inc=$prefix/include/SDL
configure() {
  emcmake cmake -S . -B "$game" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DRONDIVALE_TESTS=OFF -DSDL_INCLUDE_DIR="$inc" -DSDL_LIBRARY_TEMP="$prefix/lib/libSDL.a" \
    -DSDL_IMAGE_INCLUDE_DIR="$inc" -DSDL_IMAGE_LIBRARY="$prefix/lib/libSDL_image.a" \
    -DSDL_MIXER_INCLUDE_DIR="$inc" -DSDL_MIXER_LIBRARY="$prefix/lib/libSDL_mixer.a" \
    -DSDL_TTF_INCLUDE_DIR="$inc" -DSDL_TTF_LIBRARY="$prefix/lib/libSDL_ttf.a" \
    >"$out/game-configure.log" 2>&1
}
mkdir -p "$game"
if ! configure; then
  # A cache left by an interrupted configure or another copy of the project: start afresh.
  rm -rf "$game/CMakeCache.txt" "$game/CMakeFiles"
  configure || { cat "$out/game-configure.log"; exit 1; }
fi
if [ -f "$game/.building" ]; then
  # The last build was killed: an object file may be half written.
  nice -n 10 cmake --build "$game" -j2 --target rondivale --clean-first
fi
touch "$game/.building"
nice -n 10 cmake --build "$game" -j2 --target rondivale
rm -f "$game/.building"

# --- the site
name=rondivale-$version-web
site=$out/site
rm -rf "$out/stage"; mkdir -p "$out/stage/$name/licenses"
stage=$out/stage/$name
cp "$game/rondivale.js" "$game/rondivale.wasm" "$game/rondivale.data" "$stage/"
cp packaging/web/index.html packaging/web/page.js packaging/web/loader.js "$stage/"
# The files the page fetches after the start (packaging/web/loader.js), beside the package.
mkdir -p "$stage/res" && cp -r res/music res/sounds "$stage/res/"
cp packaging/icons/64/rondivale.png "$stage/icon.png"
licence() { cp "third_party/$1" "$stage/licenses/$2.txt"; }
licence SDL2/LICENSE.txt SDL2
licence sdl12-compat/LICENSE.txt sdl12-compat
licence SDL_image/COPYING SDL_image
licence SDL_mixer/COPYING SDL_mixer
licence SDL_ttf/COPYING SDL_ttf
licence freetype/docs/FTL.TXT FreeType
licence zlib/LICENSE zlib
licence libpng/LICENSE libpng
licence ogg/COPYING libogg
licence vorbis/COPYING libvorbis
rm -rf "$site"; cp -a "$stage" "$site"

rm -f "$out/$name.zip.part"
(cd "$out/stage" && zip -q -r -X "$out/$name.zip.part" "$name")
mv "$out/$name.zip.part" "$out/$name.zip"
echo "Built $site and $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB) in $(( $(date +%s) - t0 )) s"
