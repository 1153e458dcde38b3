#!/bin/sh
# Builds the game for the browser: build-web/site (the page and the game it loads) and
# build-web/rondivale-<version>-web.zip of it, for any static web host. Installs what it needs
# (only what is missing), like the others.
set -eu
cd "$(dirname "$0")"
exec scripts/web_build.sh build-web
