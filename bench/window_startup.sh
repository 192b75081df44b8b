#!/bin/bash
# Whole-process start-up, under a private Xvfb, of programs that open a window and show a frame:
# the median wall time of RUNS launches of each, interleaved so that machine load hits all alike.
# Usage: bench/window_startup.sh RUNS COMMAND... (each COMMAND one word or a quoted command line)
# e.g.   bench/window_startup.sh 30 "build/release/bench/floor_window surface" \
#            "build/release/bench/floor_window accelerated-renderer"
set -u
runs=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

for command in "$@"; do
    $command >/dev/null 2>&1 || { echo "failed: $command" >&2; exit 1; } # warms the page cache
done
for _ in $(seq "$runs"); do
    index=0
    for command in "$@"; do
        start=$(date +%s%N)
        $command >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000)) >>"$work/times.$index"
        index=$((index + 1))
    done
done
index=0
for command in "$@"; do
    sort -n "$work/times.$index" |
        awk -v command="$command" '{ t[NR] = $1 } END { printf "%8.1f ms  %s\n", t[int((NR + 1) / 2)] / 1000, command }'
    index=$((index + 1))
done
