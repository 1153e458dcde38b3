#!/bin/bash
# The fresh-machine test deletes its root only when nothing is mounted inside it. Here a folder
# of our own stands in for /dev: while it is bound into the root, removing the root is refused
# and the bound folder keeps its file; once unmounted, the root goes and the folder stays.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/fresh_root.sh"
[ "$(id -u)" -eq 0 ] || { echo "skipped: binding a folder needs root"; exit 77; }

root=$(mktemp -d /tmp/rondivale-guard-root.XXXXXX)
devices=$(mktemp -d /tmp/rondivale-guard-dev.XXXXXX)
trap 'unmount_all "$root"; rm -rf --one-file-system "$root" "$devices"' EXIT
echo keep > "$devices/precious"
mkdir -p "$root/dev/pts"
mount --bind "$devices" "$root/dev"

fail() { echo "FAILED: $*"; exit 1; }
if remove_root "$root"; then fail "a root with a mount inside it was deleted"; fi
[ -f "$devices/precious" ] || fail "the bound folder lost its file"
[ -d "$root" ] || fail "the root is gone although it still had a mount"

unmount_all "$root"
[ -z "$(mounts_under "$root")" ] || fail "something is still mounted after unmount_all"
remove_root "$root" || fail "an unmounted root was not deleted"
[ ! -e "$root" ] || fail "the root is still there"
[ -f "$devices/precious" ] || fail "the folder that was bound lost its file"
echo "guard held: refused while mounted, deleted once unmounted"
