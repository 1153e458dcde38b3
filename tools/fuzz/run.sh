#!/bin/sh
# Builds the fuzz targets with clang (incrementally, in a folder of their own) and runs each one
# for a while, starting from the committed seeds. New inputs are kept in the build folder, never
# in the seeds; a crash leaves its input there as crash-* and makes this script fail.
#   tools/fuzz/run.sh [--seconds N] [--build DIR] [--jobs N] [target...]
# Targets: mapfile, save, play (default: all three, one after another).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=30
build="$root/build-fuzz"
jobs=2
usage="usage: $0 [--seconds N] [--build DIR] [--jobs N] [target...]"
refuse() { echo "run.sh: $1" >&2; echo "$usage" >&2; exit 2; }
# A whole number of 1 or more, as the counts must be.
count() {
  case $2 in ''|*[!0-9]*) refuse "$1 wants a whole number of 1 or more, not '$2'" ;; esac
  [ "$2" -ge 1 ] || refuse "$1 wants a whole number of 1 or more, not '$2'"
}
# util-linux's getopt (getopt_long underneath) checks the names and that every value is there,
# and says what is wrong itself.
if ! parsed=$(getopt -n run.sh -o '' -l seconds:,build:,jobs:,help -- "$@"); then
  echo "$usage" >&2
  exit 2
fi
eval set -- "$parsed"
while :; do
  case $1 in
    --seconds) count "$1" "$2"; seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --jobs) count "$1" "$2"; jobs=$2; shift 2 ;;
    --help) echo "$usage"; echo "targets: mapfile, save, play (default: all three, one after another)"; exit 0 ;;
    --) shift; break ;;
  esac
done
for t in "$@"; do
  case $t in mapfile|save|play) ;; *) refuse "no fuzz target is called '$t'" ;; esac
done
targets=${*:-mapfile save play}
# The targets work in a folder of their own, so every path given to them is absolute.
mkdir -p "$build"
build=$(cd "$build" && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRONDIVALE_FUZZ=ON -DRONDIVALE_SANITIZE=ON -DRONDIVALE_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target $(for t in $targets; do printf 'fuzz-%s ' "$t"; done) \
  >"$build/fuzz-build.log" 2>&1 || { tail -40 "$build/fuzz-build.log"; exit 1; }

# Leaks are checked per input as well: the game keeps nothing between inputs.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:halt_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1"
status=0
FUZZ_CORPUS_MOST=${FUZZ_CORPUS_MOST:-5000}
for t in $targets; do
  work="$build/fuzz-corpus/$t"
  # The inputs found by earlier runs are where the next one starts; past FUZZ_CORPUS_MOST of
  # them it starts again from the seeds, so that the folder stays bounded.
  if [ -d "$work" ] && [ "$(ls "$work" | wc -l)" -gt "$FUZZ_CORPUS_MOST" ]; then rm -rf "$work"; fi
  mkdir -p "$work" "$build/fuzz-findings"
  case $t in
    mapfile) max_len=16384 ;;
    save) max_len=4200 ;;
    play) max_len=12288 ;;
    *) max_len=4096 ;;
  esac
  echo "== fuzz-$t for ${seconds}s"
  if ! "$build/tools/fuzz/fuzz-$t" "$work" "$root/tools/fuzz/corpus/$t" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=3072 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t-" \
      >"$build/fuzz-$t.log" 2>&1; then
    tail -60 "$build/fuzz-$t.log"
    echo "fuzz-$t found a fault: $(ls "$build/fuzz-findings" | grep "^$t-" | tail -1)"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE" "$build/fuzz-$t.log" || true
done
exit $status
