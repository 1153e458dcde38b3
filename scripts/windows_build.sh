#!/bin/sh
# Builds the game for 64-bit Windows and packs it: BUILD_FOLDER/rondivale-<version>-windows-x64.zip
# usage: scripts/windows_build.sh [BUILD_FOLDER]   (default build-windows)
# Installs what it needs from Debian's packages (only what is missing), checks out the library
# sources (third_party/), cross-builds the libraries once, then the game and the zip. The built
# libraries are also kept in /tmp/rondivale-windows-cache/<key>, the key naming the libraries'
# commits, the compiler and the build script, so another copy of the project reuses them.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/third_party.sh
. scripts/library_cache.sh
out=${1:-build-windows}
host=x86_64-w64-mingw32
cache_root=${RONDIVALE_WINDOWS_CACHE:-/tmp/rondivale-windows-cache}
t0=$(date +%s)

install_missing g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 cmake make pkg-config zip git
third_party_fetch

mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix=$out/prefix
version=$(sed -n 's/^project(Rondivale VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

# --- the libraries
key=$( { git ls-tree HEAD third_party/; $host-gcc-win32 --version | head -n 1
         cat scripts/windows_libs.sh cmake/mingw-w64-x86_64.cmake; } | sha256sum | cut -c1-16)
libraries_ready "$key" "$cache_root" "$prefix" scripts/windows_libs.sh "$out/libs"

# --- the game, from the same sources as on Linux
game=$out/game
configure() {
  cmake -S . -B "$game" -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DRONDIVALE_TESTS=OFF \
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

# --- the folder players unzip
name=rondivale-$version-windows-x64
stage=$out/stage/Rondivale
rm -rf "$out/stage"; mkdir -p "$stage/licenses"
cp "$game/rondivale.exe" "$stage/"
cp -r res "$stage/"
cp packaging/windows/README.txt "$stage/"

# Every DLL the program needs, and theirs in turn, from the libraries' prefix; anything else
# must be part of Windows itself.
system_dlls=" advapi32.dll cfgmgr32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll \
oleaut32.dll setupapi.dll shell32.dll user32.dll version.dll winmm.dll "
imports() { $host-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
# SDL.dll opens SDL2.dll itself, at run time: it is in no import table.
cp "$prefix/bin/SDL2.dll" "$stage/"
todo="rondivale.exe SDL2.dll"
while [ -n "$todo" ]; do
  next=""
  for file in $todo; do
    for dll in $(imports "$stage/$file"); do
      lower=$(echo "$dll" | tr 'A-Z' 'a-z')
      case "$system_dlls" in *" $lower "*) continue ;; esac
      [ -f "$stage/$dll" ] && continue
      if [ -f "$prefix/bin/$dll" ]; then
        cp "$prefix/bin/$dll" "$stage/"; next="$next $dll"
      else
        echo "$file needs $dll, which is neither built here nor part of Windows" >&2; exit 1
      fi
    done
  done
  todo=$next
done
for f in "$stage"/*.exe "$stage"/*.dll; do $host-strip --strip-unneeded "$f"; done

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

rm -f "$out/$name.zip.part"
(cd "$out/stage" && zip -q -r -X "$out/$name.zip.part" Rondivale)
mv "$out/$name.zip.part" "$out/$name.zip"
echo "Built $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB) in $(( $(date +%s) - t0 )) s"
