#!/bin/sh
# The end of ./test.sh: how much the suite keeps between runs outside the build folders, cache
# by cache (each is bounded: see "Caches" in the README), and anything the tests left in the
# temporary folder that should have gone with them.
tmp=${TMPDIR:-/tmp}
for cache in /tmp/rondivale-web-cache /tmp/rondivale-windows-cache /tmp/rondivale-fresh-cache; do
  if [ -d "$cache" ]; then
    echo "cache: $cache $(du -sm "$cache" 2>/dev/null | cut -f1) MB"
  else
    echo "cache: $cache (none)"
  fi
done
left=$(find "$tmp" -maxdepth 1 -name 'rondivale-test-*' 2>/dev/null | wc -l)
echo "left by tests in $tmp: $left rondivale-test-* folders"
