# Whether a started game is playing: in its frame loop, pacing its frames (sourced, not run).
#   alive PID              running, not ended and waiting to be reaped
#   in_frame_loop PID      alive and, at this look, asleep between two frames
#   plays_for PID SECONDS  reaches its frame loop within 30 s, then stays in it for SECONDS,
#                          asleep in at least half of the looks; says what it saw

# The game sleeps out the rest of each 33 ms frame, so its main thread is found in the sleep
# call nearly every time we look: that is the frame loop running. A game stuck loading, or
# waiting for a device, is found elsewhere.
case "$(uname -m)" in
  x86_64) sleeps="35 230" ;;           # nanosleep, clock_nanosleep
  aarch64) sleeps="101 115" ;;
  *) sleeps="" ;;
esac

alive() {  # pid
  st=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) && [ -n "$st" ] && [ "$st" != Z ]
}

in_frame_loop() {  # pid
  alive "$1" || return 1
  [ -z "$sleeps" ] && return 0
  call=$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null) || return 1
  for s in $sleeps; do [ "$call" = "$s" ] && return 0; done
  return 1
}

plays_for() {  # pid, seconds
  # One look that finds it asleep is enough: a second look could catch it awake mid-frame.
  reached=no
  for i in $(seq 300); do in_frame_loop "$1" && { reached=yes; break; }; sleep 0.1; done
  [ "$reached" = yes ] || { echo "the game never reached its frame loop"; return 1; }
  looks=0; sleeping=0
  for i in $(seq $(($2 * 10))); do
    alive "$1" || { echo "the game ended while it should have been playing"; return 1; }
    looks=$((looks + 1)); in_frame_loop "$1" && sleeping=$((sleeping + 1))
    sleep 0.1
  done
  echo "in its frame loop for $2 s: asleep between frames in $sleeping of $looks looks"
  [ "$sleeping" -ge $((looks / 2)) ] || { echo "the game is not pacing its frames"; return 1; }
}
