#!/bin/bash
# Whole-process start-up, under a private Xvfb, of programs that open a window and show a frame:
# the medians of RUNS launches of each (wall time, peak resident memory), interleaved so that
# machine load hits all alike, and each one's ratios to the first command's.
# Usage: bench/window_startup.sh RUNS COMMAND... (each COMMAND one word or a quoted command line)
# e.g.   bench/window_startup.sh 30 "build/release/bench/floor_window surface" \
#            "build/release/TavreliOS -SimulatorDisplay window -SimulatorScript bench/quit.script"
set -u
runs=$1
shift
work=$(mktemp -d)
# -noreset: a server that starts anew each time its last client leaves would do so between launches,
# and drop a launch that connects meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

for command in "$@"; do
    $command >/dev/null 2>&1 || { echo "failed: $command" >&2; exit 1; } # warms the page cache
done
for _ in $(seq "$runs"); do
    index=0
    for command in "$@"; do
        start=$(date +%s%N)
        /usr/bin/time -f %M -o "$work/rss" $command >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000)) >>"$work/times.$index"
        tail -n 1 "$work/rss" >>"$work/rss.$index"
        index=$((index + 1))
    done
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%10s %8s %12s %8s  %s\n' "wall ms" "ratio" "peak RSS kB" "ratio" "command"
index=0
for command in "$@"; do
    time=$(median "$work/times.$index")
    rss=$(median "$work/rss.$index")
    [ "$index" -eq 0 ] && { time0=$time; rss0=$rss; }
    awk -v t="$time" -v r="$rss" -v t0="$time0" -v r0="$rss0" -v c="$command" \
        'BEGIN { printf "%10.1f %8.2f %12d %8.2f  %s\n", t / 1000, t / t0, r, r / r0, c }'
    index=$((index + 1))
done
