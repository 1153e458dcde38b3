#!/bin/sh
# Keys found by rondivale-replay --seed-once (the generator seeded once, as the game seeds a
# run) on mountain5, whose whirlwinds turn at random, play as a run the game records with that
# seed: rondivale-record keeps it without a death and the game watches it to its end (status 0)
# in the same frames. (Keys searched with the generator reseeded every frame meet other
# whirlwinds there and die.)
# usage: seed_once_test.sh REPLAY_TOOL RECORD_TOOL GAME   (from the project's root)
set -u
replay=$1
record=$2
game=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/rondivale-seed-once.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
"$replay" --quiet --seed-once --seed 3 --search --map 16 --out "$work/m5.keys" >"$work/search.txt" 2>&1 ||
  fail "the search: $(cat "$work/search.txt")"
found=$(sed -n 's/^# map 16 mountain5: \([0-9]*\) frames.*/\1/p' "$work/m5.keys")
[ -n "$found" ] || fail "no keys: $(cat "$work/m5.keys")"
"$record" --seed 9 --run-seed 3 --map res/maps/mountain5.map "$work/m5.keys" "$work/m5.run" \
  >"$work/record.txt" 2>&1 || fail "recording: $(cat "$work/record.txt")"
grep -q "kept in $work/m5.run: mountain5.map in .* ($found frames), 0 deaths" "$work/record.txt" ||
  fail "the search's $found frames were not kept as a run without deaths: $(cat "$work/record.txt")"
grep -qx "seed 3" "$work/m5.run" || fail "the run's seed is not the one given"
"$game" --replay "$work/m5.run" --map res/maps/mountain5.map >"$work/watch.txt" 2>&1 ||
  fail "the game did not watch the run to its end: $(cat "$work/watch.txt")"
grep -q "replayed mountain5.map in .* ($found frames), 0 deaths" "$work/watch.txt" ||
  fail "the replay: $(cat "$work/watch.txt")"
"$record" --run-seed 3 "$work/m5.keys" "$work/game.run" >"$work/refused.txt" 2>&1 &&
  fail "--run-seed was taken for a whole game"
grep -q "give --map FILE" "$work/refused.txt" || fail "the refusal: $(cat "$work/refused.txt")"
echo "searched, recorded and watched: $(cat "$work/watch.txt" | tail -1)"
