#!/bin/bash
# The Windows and web builds' shared step (scripts/cross_build.sh) after a build that was killed
# while the compiler wrote an object file: the next build must start clean and make a whole
# program with the latest sources, not link the half-written object file. Shown on a program of
# two source files that the step builds with the host's compiler, its libraries taken as ready;
# the kill is a real one, of the whole build, by the compiler itself half-way through its file.
# Usage: cross_recovery_test.sh DIR
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:?usage: cross_recovery_test.sh DIR}
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project/scripts"
for f in cross_build.sh packages.sh third_party.sh library_cache.sh; do
  cp "$src/scripts/$f" "$project/scripts/"
done
: > "$project/scripts/cross_libs.sh"
: > "$project/scripts/host_libs.sh"

cat > "$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(Rondivale VERSION 1.0.0 LANGUAGES CXX)
add_executable(rondivale main.cpp word.cpp)
EOF
cat > "$project/main.cpp" <<'EOF'
#include <cstdio>
const char* word();
int main() { std::puts(word()); return 0; }
EOF
say() { printf 'const char* word() { return "%s"; }\n' "$1" > "$project/word.cpp"; }
say first

# The compiler as the build runs it, which when asked kills the whole build (its process group)
# once it has written half of its object file.
cat > "$work/compiler" <<EOF
#!/bin/sh
if [ -f "$work/kill-now" ]; then
  rm -f "$work/kill-now"
  while [ \$# -gt 0 ]; do
    if [ "\$1" = -o ]; then printf '\177ELF half' > "\$2"; fi
    shift
  done
  kill -KILL 0
fi
exec "\$@"
EOF
chmod +x "$work/compiler"

# A platform's build script, as scripts/windows_build.sh is one: the host's compiler, no
# libraries to build or packages to install.
cat > "$project/scripts/host_build.sh" <<EOF
#!/bin/sh
set -eu
cd "\$(dirname "\$0")/.."
. scripts/cross_build.sh
out=build-host
cache_root=$work/cache
packages=""
libs_script=scripts/host_libs.sh
key_files=""
install_missing() { :; }
third_party_fetch() { :; }
libraries_ready() { mkdir -p "\$3"; }
compiler_version() { c++ --version | head -n 1; }
configure_game() { cmake "\$@" -DCMAKE_CXX_COMPILER_LAUNCHER=$work/compiler; }
build_game
EOF

build() {  # what is being shown, the word the program must print
  echo "== $1"
  if ! setsid -w sh "$project/scripts/host_build.sh" >"$work/build.log" 2>&1; then
    echo "FAILED: $1: the build failed"; tail -n 30 "$work/build.log"; exit 1
  fi
  said=$("$project/build-host/game/rondivale" 2>&1) || true
  if [ "$said" != "$2" ]; then
    echo "FAILED: $1: the program says '$said' (wanted '$2')"; exit 1
  fi
}

build "the first build" first

# An edit, and a build of it killed while the compiler wrote word.cpp's object file.
sleep 1
say second
touch "$work/kill-now"
status=0
setsid -w sh "$project/scripts/host_build.sh" >"$work/killed.log" 2>&1 || status=$?
if [ -f "$work/kill-now" ] || [ "$status" -eq 0 ]; then
  echo "FAILED: the build was not killed (status $status):"; tail -n 30 "$work/killed.log"; exit 1
fi

build "the build after one killed while it wrote an object file" second
build "the next build, with nothing changed" second
echo "the build after a killed one started clean"
