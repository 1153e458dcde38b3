#!/bin/bash
# A new player's first commands on a new machine: in a minimal root of a Debian release
# (debootstrap's minbase, nothing of ours installed), a clone of the commit under test runs
# ./play.sh until the game has been in its frame loop for five seconds, then ./test.sh, which
# must pass and must have run tests, then ./play.sh once more.
# Usage: fresh_machine.sh RELEASE [LOG_FOLDER], RELEASE a Debian code name (bookworm, trixie).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
suite=${1:?usage: fresh_machine.sh RELEASE [LOG_FOLDER]}
logs=${2:-$src/build/fresh/$suite}
. "$here/fresh_root.sh"
. "$here/frame_loop.sh"

# Inside the root the same suite runs again, this test with it: it has nothing to add there.
if [ "${RONDIVALE_FRESH_CHECK:-}" = inner ]; then
  echo "skipped: already inside a fresh-machine root"; exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then exec sudo -n "$0" "$@"; fi
  echo "skipped: making and entering a Debian root needs root (or sudo without a password)"
  exit 77
fi

play_limit=2400                        # s: packages, build and start of the game
frame_loop_for=5                       # s the game must stay in its frame loop
cache=/tmp/rondivale-fresh-cache       # the bare root, kept between runs
case "$suite" in *[!a-z]*|"") echo "not a Debian release: $suite"; exit 2 ;; esac
mkdir -p "$logs" "$cache"
rm -f "$logs"/*.log

# step LOG WHAT COMMAND...: runs one step (stopping at its first failing command) with its
# output in LOG.log, says how long it took, and on failure shows the step's last lines.
step() {
  log="$logs/$1.log"; echo "== $2"; shift 2
  t0=$(date +%s)
  ( set -e; "$@" ) >"$log" 2>&1 &
  if wait $!; then
    echo "   done in $(( $(date +%s) - t0 )) s"
  else
    echo "   FAILED after $(( $(date +%s) - t0 )) s; the last lines of $log:"
    tail -n 60 "$log" | sed 's/^/   | /'
    exit 1
  fi
}

# The Debian mirror this machine's apt already uses, for the suite and for its security updates.
mirror_for() {  # suite
  { cat /etc/apt/sources.list 2>/dev/null | awk -v s="$1" '$1 == "deb" { for (i = 3; i <= NF; i++) if ($i == s) { print $2; exit } }'
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v s="$1" 'BEGIN { RS = ""; FS = "\n" }
        { uri = ""; hit = 0
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^URIs:/) { split($i, a, " "); uri = a[2] }
            if ($i ~ /^Suites:/) { n = split($i, a, " "); for (j = 2; j <= n; j++) if (a[j] == s) hit = 1 }
          }
          if (hit && uri != "") print uri }' "$f"
    done; } | head -n 1
}
# A Debian mirror serves every release, while this machine's sources name only its own: for
# another release, the mirrors of this machine's release are used.
own=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
mirror=$(mirror_for "$suite")
[ -n "$mirror" ] || [ -z "$own" ] || mirror=$(mirror_for "$own")
security=$(mirror_for "$suite-security")
[ -n "$security" ] || [ -z "$own" ] || security=$(mirror_for "$own-security")
if [ -z "$mirror" ]; then
  echo "skipped: this machine's apt sources name no Debian mirror"; exit 77
fi

# One run of each release at a time on this machine (runs of two releases may go side by side);
# any root of this release left now is from a run that was killed before it could clean up.
exec 9>"$cache/$suite.lock"
flock 9
for old in /tmp/rondivale-fresh-"$suite".*; do
  [ -d "$old" ] || continue
  kill_inside "$old"; unmount_all "$old"; remove_root "$old"
done

root=""
cleanup() {
  [ -n "$root" ] || return 0
  kill_inside "$root"
  unmount_all "$root"
  remove_root "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

install_debootstrap() { . "$src/scripts/packages.sh"; install_missing debootstrap; }
step debootstrap "install debootstrap" install_debootstrap

bare="$cache/$suite-$(dpkg --print-architecture)-minbase.tar"
make_bare_root() {
  tmp=$(mktemp -d /tmp/rondivale-fresh-"$suite".XXXXXX)
  debootstrap --variant=minbase "$suite" "$tmp" "$mirror"
  # debootstrap mounts /proc and /sys in the root while it works.
  unmount_all "$tmp"
  tar -C "$tmp" -cf "$bare.part" . && mv "$bare.part" "$bare"
  remove_root "$tmp"
}
if [ -f "$bare" ]; then
  echo "== bare Debian root: reusing $bare"
else
  step bare-root "make the bare Debian root with debootstrap" make_bare_root
fi

commit=$(git -C "$src" rev-parse HEAD)
root=$(mktemp -d /tmp/rondivale-fresh-"$suite".XXXXXX)
game="$root/root/rondivale"
prepare_root() {
  tar -C "$root" -xf "$bare"
  { echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [ -z "$security" ] || echo "deb $security $suite-security main"; } > "$root/etc/apt/sources.list"
  cat /etc/resolv.conf > "$root/etc/resolv.conf"
  # HEAD is fetched by name: the commit under test may be on no branch.
  git clone --quiet --no-hardlinks --no-checkout "$src" "$game"
  git -C "$game" fetch --quiet "$src" HEAD
  git -C "$game" checkout --quiet --detach FETCH_HEAD
  [ "$(git -C "$game" rev-parse HEAD)" = "$commit" ]
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  echo "root $root, commit $commit"
}
step prepare "unpack the root and clone commit ${commit:0:12} into it" prepare_root

# inside COMMAND: becomes a shell command in the project folder inside the root, with a clean
# environment as a new login would have it, and the dummy video and audio drivers.
inside() {
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RONDIVALE_FRESH_CHECK=inner \
    /bin/sh -c "cd /root/rondivale && $1"
}

play() {
  # play.sh replaces itself with the game, so the game keeps this process's id.
  inside "exec ./play.sh" &
  pid=$!
  want="$game/build/rondivale"
  started=$SECONDS
  until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$want" ]; do
    alive "$pid" || { echo "play.sh ended before the game started"; return 1; }
    [ $((SECONDS - started)) -lt "$play_limit" ] || { echo "the game did not start in $play_limit s"; return 1; }
    sleep 0.1
  done
  echo "the game started as process $pid after $((SECONDS - started)) s"
  echo "packages, configure and build: $(grep -cE '^\[ *[0-9]+%\] Building' "$log") files compiled"
  plays_for "$pid" "$frame_loop_for" || return 1
  # Only a process of this root is ended, as the player closing the game would end it.
  [ "$(readlink "/proc/$pid/root")" = "$root" ] || { echo "process $pid is not in $root"; return 1; }
  kill -TERM "$pid"
  status=0; wait "$pid" || status=$?
  echo "the game ended with status $status"
  [ "$status" -eq 0 ]
}
step play "first ./play.sh (packages, build, 5 s of play)" play

run_tests() {
  ( inside "./test.sh" ) || return 1
  # Both builds must have run tests, and all of them must have passed.
  passed=$(grep -cE '^100% tests passed, 0 tests failed out of [1-9]' "$log" || true)
  echo "test runs that passed with tests in them: $passed"
  [ "$passed" -eq 2 ]
}
step test "first ./test.sh" run_tests
# After the tests, the play command again: it goes back to building the game alone.
step play-again "./play.sh after ./test.sh" play
grep -E '^[0-9]+% tests passed|\((Skipped|Not Run)\)$' "$logs/test.log" | sed 's/^/   /'
echo "fresh $suite machine: play, then test, then play again passed"
