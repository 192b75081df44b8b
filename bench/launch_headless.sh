#!/bin/bash
# Whole-process launch of the app on the headless display, to the first page and straight out
# again (script: quit): the median wall time of RUNS launches of each PROGRAM, interleaved so that
# machine load hits all alike, and each one's ratio to the first.
# Usage: bench/launch_headless.sh [RUNS] [PROGRAM...]   (default: 50 build/release/TavreliOS)
set -u
runs=${1:-50}
shift $(($# > 0 ? 1 : 0))
[ $# -gt 0 ] || set -- build/release/TavreliOS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/quit"

for program in "$@"; do
    "$program" -SimulatorDisplay headless -SimulatorScript "$work/quit" || { echo "failed: $program" >&2; exit 1; }
done
for _ in $(seq "$runs"); do
    index=0
    for program in "$@"; do
        # Bash's own clock, so that no extra process is timed with the launch.
        start=${EPOCHREALTIME/./}
        "$program" -SimulatorDisplay headless -SimulatorScript "$work/quit"
        end=${EPOCHREALTIME/./}
        echo $((end - start)) >>"$work/times.$index"
        index=$((index + 1))
    done
done
index=0
for program in "$@"; do
    median=$(sort -n "$work/times.$index" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
    [ "$index" -eq 0 ] && first=$median
    awk -v m="$median" -v f="$first" -v runs="$runs" -v p="$program" \
        'BEGIN { printf "%.2f ms (%.2fx) median of %d launches to the first page and out: %s\n", m / 1000, m / f, runs, p }'
    index=$((index + 1))
done
