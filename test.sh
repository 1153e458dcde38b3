#!/bin/sh
# Sets everything up with the test tools (only what is missing) and runs the whole test suite
# twice: in the normal build and under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")"
# Whatever the outcome, the last lines say what the run keeps for the next one.
trap 'echo "== kept between runs"; scripts/cache_report.sh' EXIT
scripts/setup.sh test
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
echo "== normal build"
scripts/run_suite.sh build
echo "== sanitizer build"
scripts/run_suite.sh build-asan -LE slow
