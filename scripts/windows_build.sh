#!/bin/sh
# Builds the game for 64-bit Windows and packs it: BUILD_FOLDER/rondivale-<version>-windows-x64.zip
# usage: scripts/windows_build.sh [BUILD_FOLDER]   (default build-windows)
# Installs what it needs from Debian's packages (only what is missing), checks out the library
# sources (third_party/), cross-builds the libraries once, then the game and the zip. The built
# libraries are also kept in /tmp/rondivale-windows-cache/<key>, the key naming the libraries'
# commits, the compiler, the build scripts and the toolchain file, so another copy of the project
# reuses them. The steps every platform shares are in scripts/cross_build.sh; here is what
# Windows needs.
set -eu
cd "$(dirname "$0")/.."
. scripts/cross_build.sh
out=${1:-build-windows}
host=x86_64-w64-mingw32
cache_root=${RONDIVALE_WINDOWS_CACHE:-/tmp/rondivale-windows-cache}
packages="g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 cmake make pkg-config zip git"
libs_script=scripts/windows_libs.sh
key_files=cmake/mingw-w64-x86_64.cmake
compiler_version() { $host-gcc-win32 --version | head -n 1; }
configure_game() {  # cmake options
  cmake "$@" -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64-x86_64.cmake"
}
build_game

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

licences "$stage/licenses"

rm -f "$out/$name.zip.part"
(cd "$out/stage" && zip -q -r -X "$out/$name.zip.part" Rondivale)
mv "$out/$name.zip.part" "$out/$name.zip"
echo "Built $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB) in $(( $(date +%s) - t0 )) s"
