#!/bin/sh
# Builds the game for Windows: build-windows/rondivale-<version>-windows-x64.zip, to unzip and
# play on a Windows machine. Installs what it needs (only what is missing), like the others.
set -eu
cd "$(dirname "$0")"
exec scripts/windows_build.sh build-windows
