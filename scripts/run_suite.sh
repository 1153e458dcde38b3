#!/bin/sh
# The test step of ./test.sh for one build folder: CTest runs every test there (CTEST_ARGUMENT
# narrows them), as many at once as there are cores, and shows the output of those that fail.
# A folder in which CTest finds no tests fails: a build configured without its test suite must
# not pass for a tested one. Usage: scripts/run_suite.sh BUILD_FOLDER [CTEST_ARGUMENT...]
set -eu
dir=${1:?usage: scripts/run_suite.sh BUILD_FOLDER [CTEST_ARGUMENT...]}
shift
cd "$dir"
exec ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
