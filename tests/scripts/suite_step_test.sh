#!/bin/bash
# ./test.sh's test step (scripts/run_suite.sh) must fail on a build folder configured without
# the test suite, saying that it found no tests, and pass on a folder with one passing test.
# Usage: suite_step_test.sh DIR
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:?usage: suite_step_test.sh DIR}
rm -rf "$work"; mkdir -p "$work/one-test"

if ! cmake -S "$src" -B "$work/no-tests" -DRONDIVALE_TESTS=OFF >"$work/configure.log" 2>&1; then
  echo "FAILED: the game without tests did not configure"; cat "$work/configure.log"; exit 1
fi
if "$src/scripts/run_suite.sh" "$work/no-tests" >"$work/no-tests.log" 2>&1; then
  echo "FAILED: the test step passed in a build without tests:"; cat "$work/no-tests.log"; exit 1
fi
if ! grep -q "No tests were found" "$work/no-tests.log"; then
  echo "FAILED: the test step failed, but not for want of tests:"; cat "$work/no-tests.log"; exit 1
fi

# The same step where there is a test to run: it passes, so the failure above is the missing tests.
cat > "$work/one-test/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(OneTest NONE)
enable_testing()
add_test(NAME passes COMMAND true)
EOF
cmake -S "$work/one-test" -B "$work/one-test/build" >"$work/one-test.log" 2>&1
if ! "$src/scripts/run_suite.sh" "$work/one-test/build" >>"$work/one-test.log" 2>&1; then
  echo "FAILED: the test step failed with a passing test:"; cat "$work/one-test.log"; exit 1
fi
echo "the test step failed without tests and passed with one"
