# The cross-built libraries of the Windows and browser builds, built once and shared between
# copies of the project (sourced, not run).
#   libraries_ready KEY CACHE_ROOT PREFIX BUILD_SCRIPT LIBS_FOLDER
#     leaves in PREFIX the libraries that KEY names: those already there, else a copy of
#     CACHE_ROOT/KEY, else a build by BUILD_SCRIPT LIBS_FOLDER PREFIX, which is then copied
#     into CACHE_ROOT/KEY for the next copy of the project.
# PREFIX/.key names what PREFIX holds; PREFIX/.complete marks a finished build or copy.
# The cache holds the libraries of the LIBRARY_CACHE_KEEP keys used last (each use touches its
# .complete): a key filled anew removes older ones, and the half-copied folders of runs that died.
LIBRARY_CACHE_KEEP=${LIBRARY_CACHE_KEEP:-2}
libraries_ready() {
  lc_key=$1 lc_cached=$2/$1 lc_prefix=$3 lc_script=$4 lc_libs=$5
  if [ -f "$lc_prefix/.complete" ] && [ "$(cat "$lc_prefix/.key" 2>/dev/null)" = "$lc_key" ]; then
    echo "Libraries: reusing $lc_prefix"
    if [ -f "$lc_cached/.complete" ]; then touch "$lc_cached/.complete" 2>/dev/null || true; fi
  elif [ -f "$lc_cached/.complete" ]; then
    echo "Libraries: copying them from $lc_cached"
    touch "$lc_cached/.complete" 2>/dev/null || true
    rm -rf "$lc_prefix" "$lc_prefix.part"
    cp -a "$lc_cached" "$lc_prefix.part"
    mv "$lc_prefix.part" "$lc_prefix"
  else
    # Libraries built from other sources or by another script are all made again.
    if [ "$(cat "$lc_prefix/.key" 2>/dev/null)" != "$lc_key" ]; then
      rm -rf "$lc_prefix" "$lc_libs"; mkdir -p "$lc_prefix"; echo "$lc_key" > "$lc_prefix/.key"
    fi
    "$lc_script" "$lc_libs" "$lc_prefix"
    touch "$lc_prefix/.complete"
    # Into the cache under a name of its own first: a run beside this one may be filling it too.
    mkdir -p "$2"
    cp -a "$lc_prefix" "$lc_cached.part.$$"
    mv -T "$lc_cached.part.$$" "$lc_cached" 2>/dev/null || rm -rf "$lc_cached.part.$$"
    library_cache_prune "$2"
  fi
}

# library_cache_prune CACHE_ROOT: keeps the LIBRARY_CACHE_KEEP keys used last.
library_cache_prune() {
  for lc_part in "$1"/*.part.*; do
    [ -d "$lc_part" ] || continue
    kill -0 "${lc_part##*.}" 2>/dev/null || rm -rf "$lc_part"
  done
  # Key folders are hexadecimal names: ls -t lists the one used last first.
  ls -1td "$1"/*/.complete 2>/dev/null | sed 's|/\.complete$||' | tail -n +$((LIBRARY_CACHE_KEEP + 1)) |
    while read -r lc_old; do rm -rf "$lc_old"; done
}
