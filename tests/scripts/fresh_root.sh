# Making, entering and removing a throwaway Debian root (sourced, not run).
#   mounts_under DIR      prints every mount point at or below DIR, deepest first
#   kill_inside DIR       ends every process whose root directory is DIR
#   unmount_all DIR       unmounts everything at or below DIR
#   remove_root DIR       deletes DIR, but refuses (status 1) while anything is mounted in it:
#                         a bind-mounted /dev under rm -rf would delete this machine's devices

mounts_under() {
  d=$(realpath -m "$1")
  # Field 5 of mountinfo is the mount point, with spaces written as \040.
  awk -v d="$d" '{ m = $5; gsub(/\\040/, " ", m); if (m == d || index(m, d "/") == 1) print m }' \
    /proc/self/mountinfo | sort -r
}

kill_inside() {
  d=$(realpath -m "$1")
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$d" ] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  return 0
}

unmount_all() {
  mounts_under "$1" | while IFS= read -r m; do
    # A lazy unmount detaches the mount at once even while something still uses it.
    umount "$m" 2>/dev/null || umount -l "$m"
  done
}

remove_root() {
  [ -e "$1" ] || return 0
  left=$(mounts_under "$1")
  if [ -n "$left" ]; then
    echo "refusing to delete $1: still mounted inside it:"
    echo "$left" | sed 's/^/  /'
    return 1
  fi
  # --one-file-system: a second guard, in case a mount appeared after the check.
  rm -rf --one-file-system "$1"
}
