#!/bin/sh
# The replay tool's command line end to end: every bad line stops the tool before it plays
# anything, with status 2 and a first line on standard error that names the option; --help
# lists every option and ends with status 0.
#   replay_options_test.sh PATH/TO/rondivale-replay      (from the project root)
set -u
replay=$1
out=$(mktemp) err=$(mktemp) script=$(mktemp)
trap 'rm -f "$out" "$err" "$script"' EXIT
# A good script of a few frames: a bad line the tool let through would play it and end with 0.
printf 'wait 3\nexpect state Splash\n' >"$script"
failures=0

# check STATUS "FIRST LINE ON STANDARD ERROR" ARGUMENT...
check() {
  want_status=$1 want_error=$2; shift 2
  "$replay" "$@" >"$out" 2>"$err"
  status=$?
  first=$(head -n 1 "$err")
  if [ "$status" -ne "$want_status" ] || [ "$first" != "$want_error" ]; then
    echo "FAIL: rondivale-replay $*"
    echo "  status $status (wanted $want_status), standard error: $(cat "$err")"
    failures=$((failures + 1))
  fi
}

r=rondivale-replay
check 2 "$r: unknown option --bogus"                     --bogus "$script"
check 2 "$r: unknown option --bogus"                     "$script" --bogus=1
check 2 "$r: unknown option -q"                          -q "$script"
check 2 "$r: ambiguous option --s (--seed, --shots-dir, --seed-once, --search)" --s 3 "$script"
check 2 "$r: --seed needs a value (N)"                   "$script" --seed
check 2 "$r: --out needs a value (FILE)"                 --search --map 1 --out
check 2 "$r: --seed wants a whole number from 0 to 4294967295, not 'abc'" --seed abc "$script"
check 2 "$r: --seed wants a whole number from 0 to 4294967295, not '12x'" --seed=12x "$script"
check 2 "$r: --seed wants a whole number from 0 to 4294967295, not '4294967296'" --seed 4294967296 "$script"
check 2 "$r: --map wants a whole number from 0 to 2147483647, not '-1'" --search --map -1
check 2 "$r: --beam wants a whole number from 1 to 1000000, not '0'" --search --map 1 --beam 0
check 2 "$r: --patience wants a whole number from 1 to 1000000, not ''" --search --map 1 --patience=
check 2 "$r: --quiet takes no value"                     --quiet=yes "$script"
check 2 "$r: give a SCRIPT, or --search --map N"
check 2 "$r: one SCRIPT at most, not '$script' and 'other.keys'" "$script" other.keys
# Only the game knows how many maps there are: this one starts it, then stops.
check 2 "$r: there is no map 99 (the maps are 0 to 17)"  --search --map 99

# --help: status 0, every option listed, nothing on standard error.
check 0 "" --help
for option in "--seed N" "--workdir DIR" "--shots-dir DIR" --no-shots --watch --quiet --search --seed-once \
              "--map N" "--out FILE" "--beam N" "--per-cell N" "--chunk N" "--patience N" --verbose --help; do
  if ! grep -q -- "^  $option " "$out"; then
    echo "FAIL: --help does not list $option"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "every bad command line was refused" && exit 0
exit 1
