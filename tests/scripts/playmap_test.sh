#!/bin/sh
# The game's map options end to end: a bad command line stops the game with status 2, a bad
# map file with status 1, each before the window opens and with one line on standard error
# that names the option, or the file with the line and column at fault. A recorded run
# (tests/runs/mine.run, recorded by this game on tests/runs/mine.map) replays to its frame and
# time; a run of another map, a damaged one, one of a newer game or none at all is refused
# with status 1 and the reason; one that goes differently is watched and ends with status 3.
#   playmap_test.sh PATH/TO/rondivale      (from the project root)
set -u
game=$1
# In the sanitizer build a report is a failure, but the tally of suppressed library leaks (the
# SDL of Debian 12 leaves some) is not the game's output.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}print_suppressions=0"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# check STATUS "FIRST LINE ON STANDARD ERROR" ARGUMENT...
check() {
  want_status=$1 want_error=$2; shift 2
  # A line let through would start the game: it is stopped after a while and fails the check.
  timeout 20 "$game" "$@" >"$dir/out" 2>"$dir/err"
  status=$?
  first=$(head -n 1 "$dir/err")
  if [ "$status" -ne "$want_status" ] || [ "$first" != "$want_error" ]; then
    echo "FAIL: rondivale $*"
    echo "  status $status (wanted $want_status), standard error: $(cat "$dir/err")"
    failures=$((failures + 1))
  fi
}

printf '01 02 \n02 0x \n' >"$dir/letter.map"
printf '01 02 \n02 02\n' >"$dir/short.map"
printf '02 02 \n02 02 \n' >"$dir/nohero.map"
mkdir "$dir/pack" "$dir/nomaps"
printf '00 00 \n01 19 \n06 06 \n' >"$dir/pack/cave1.map"
printf '01 50 \n' >"$dir/pack/cave2.map"

check 2 "rondivale: unknown option --bogus"                        --bogus
check 2 "rondivale: --map needs a value (FILE)"                    --map
check 2 "rondivale: --area goes with --map FILE"                   --area desert
check 2 "rondivale: 'res/maps/cave1.map' is not an option; a map is played with --map FILE" res/maps/cave1.map
check 1 "rondivale: $dir/missing.map: cannot open it (No such file or directory)" --map "$dir/missing.map"
check 1 "rondivale: $dir/letter.map:2:5: 'x' where a cell's code belongs (two digits, such as 07)" --map "$dir/letter.map"
check 1 "rondivale: $dir/short.map:2:6: the blank after the row's last cell is missing" --map "$dir/short.map"
check 1 "rondivale: $dir/nohero.map: no hero (code 01); a map needs the place where the hero starts" --map "$dir/nohero.map"
check 1 "rondivale: no area 'sky' (the areas are village, cave, desert, mountain and town)" --map res/maps/cave1.map --area sky
check 1 "rondivale: $dir/pack/cave2.map:1:4: unknown code 50; the codes are 00 to 45" --maps "$dir/pack"
check 1 "rondivale: $dir/nomaps: none of the game's maps is in it (village.map, cave1.map ... vevevozarid.map)" --maps "$dir/nomaps"
check 1 "rondivale: $dir/none: not a folder of maps"               --maps "$dir/none"

# The recorded run, watched to its end: the time as recorded, status 0, nothing on stderr.
timeout 60 "$game" --replay tests/runs/mine.run --map tests/runs/mine.map >"$dir/out" 2>"$dir/err"
status=$?
if [ "$status" -ne 0 ] || [ -s "$dir/err" ] ||
   [ "$(tail -n 1 "$dir/out")" != "rondivale: replayed mine.map in 0:02.27 (69 frames), 0 deaths" ]; then
  echo "FAIL: rondivale --replay tests/runs/mine.run --map tests/runs/mine.map"
  echo "  status $status, standard output: $(cat "$dir/out"), standard error: $(cat "$dir/err")"
  failures=$((failures + 1))
fi

run=tests/runs/mine.run
sed 's/^rondivale-run 1$/rondivale-run 7/' "$run" >"$dir/newer.run"
sed 's/^hold RIGHT SPACE 67$/hold RIGHT SPACE 6/' "$run" >"$dir/cut.run"
sed 's/^map 3 mine.map$/game/' "$run" >"$dir/game.run"
sed '1s/^00 /06 /' tests/runs/mine.map >"$dir/moved.map"  # a block added in a corner
check 1 "rondivale: $dir/newer.run: made by a newer Rondivale (run format 7; this game reads format 1 and older): watch it with the newer game" --replay "$dir/newer.run" --map tests/runs/mine.map
check 1 "rondivale: $dir/cut.run: cut short: 11 frames of keys, 72 announced" --replay "$dir/cut.run" --map tests/runs/mine.map
check 1 "rondivale: $dir/none.run: no such run file" --replay "$dir/none.run" --map tests/runs/mine.map
check 1 "rondivale: tests/runs/mine.map: not a run of Rondivale (its first line is not \"rondivale-run 1\")" --replay tests/runs/mine.map --map tests/runs/mine.map
check 1 "rondivale: $run: a run of mine.map, watched with its map: --map FILE" --replay "$run"
check 1 "rondivale: $dir/game.run: a run of the whole game, watched without --map" --replay "$dir/game.run" --map tests/runs/mine.map
check 2 "rondivale: --record and --replay do not go together"       --replay "$run" --record "$dir/x.run"
check 2 "rondivale: --area is not needed with --replay: the run knows its map's place" --replay "$run" --map tests/runs/mine.map --area desert
# Another version of the map: refused once its fingerprint is compared, after the window opened.
timeout 20 "$game" --replay "$run" --map "$dir/moved.map" >"$dir/out" 2>"$dir/err"
status=$?
case "$(head -n 1 "$dir/err")" in
  "rondivale: $run: the run was recorded on another version of mine.map (fingerprint f4dfc30808d9535b; $dir/moved.map "*) ;;
  *) echo "FAIL: a run on another map: status $status, $(cat "$dir/err")"; failures=$((failures + 1)) ;;
esac
[ "$status" = 1 ] || { echo "FAIL: a run on another map ended with $status"; failures=$((failures + 1)); }

# A run that goes differently (here its jumps taken out: the hero stops at the step) is no
# refusal: it is watched and then told, with status 3, so that a script sees it failed.
sed 's/^hold RIGHT SPACE 67$/hold RIGHT 67/' "$run" >"$dir/nojump.run"
timeout 60 "$game" --replay "$dir/nojump.run" --map tests/runs/mine.map >"$dir/out" 2>"$dir/err"
status=$?
if [ "$status" -ne 3 ] ||
   [ "$(head -n 1 "$dir/err")" != "rondivale: the run went differently: its keys ran out before its end" ]; then
  echo "FAIL: a run that went differently: status $status (wanted 3), standard error: $(cat "$dir/err")"
  failures=$((failures + 1))
fi

# --help lists the three options and ends with 0.
if ! "$game" --help >"$dir/out" 2>&1 || ! grep -q -- '--map FILE' "$dir/out" ||
   ! grep -q -- '--maps DIR' "$dir/out" || ! grep -q -- '--area AREA' "$dir/out"; then
  echo "FAIL: rondivale --help"; cat "$dir/out"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "all map option checks passed"
