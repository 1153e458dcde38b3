#!/bin/sh
# rondivale-record plays a key script on a map and keeps the run it makes; the same start-up
# seed records the same file; the game watches the run to its recorded end (status 0).
# usage: record_test.sh RECORD_TOOL GAME   (from the project's root)
set -u
record=$1
game=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/rondivale-record.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
printf 'wait 3\nhold RIGHT SPACE 80\nwait 5\n' >"$work/cross.keys"
"$record" --seed 5 --map tests/runs/mine.map "$work/cross.keys" "$work/a.run" >"$work/a.txt" 2>&1 ||
  fail "recording: $(cat "$work/a.txt")"
grep -q "kept in $work/a.run: mine.map in .* 0 deaths" "$work/a.txt" || fail "no run kept: $(cat "$work/a.txt")"
"$record" --seed 5 --map tests/runs/mine.map "$work/cross.keys" "$work/b.run" >/dev/null 2>&1 ||
  fail "recording again"
cmp -s "$work/a.run" "$work/b.run" || fail "the same seed recorded another run"
"$game" --replay "$work/a.run" --map tests/runs/mine.map >"$work/replay.txt" 2>&1 ||
  fail "the game did not watch the run to its end: $(cat "$work/replay.txt")"
time=$(sed -n 's/^time \([0-9]*\) .*/\1/p' "$work/a.run")
grep -q "replayed mine.map in .* ($time frames), 0 deaths" "$work/replay.txt" ||
  fail "the replay: $(cat "$work/replay.txt"), the run: $time frames"
"$record" --map tests/runs/mine.map "$work/missing.keys" "$work/c.run" >"$work/c.txt" 2>&1 &&
  fail "a missing script was taken"
[ ! -e "$work/c.run" ] || fail "a run was written without a script"
echo "recorded and watched: $(cat "$work/replay.txt")"
