#!/bin/bash
# Whole-process launch of the app on the headless display, to the first page and straight out
# again (script: quit): the median wall time of RUNS launches.
# Usage: bench/launch_headless.sh [RUNS] [PROGRAM]
set -u
runs=${1:-50}
program=${2:-build/release/TavreliOS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/quit"

"$program" -SimulatorDisplay headless -SimulatorScript "$work/quit" || { echo "failed: $program" >&2; exit 1; }
for _ in $(seq "$runs"); do
    # Bash's own clock, so that no extra process is timed with the launch.
    start=${EPOCHREALTIME/./}
    "$program" -SimulatorDisplay headless -SimulatorScript "$work/quit"
    end=${EPOCHREALTIME/./}
    echo $((end - start)) >>"$work/times"
done
sort -n "$work/times" | awk -v runs="$runs" '{ t[NR] = $1 } END { printf "%.2f ms median of %d launches to the first page and out\n", t[int((NR + 1) / 2)] / 1000, runs }'
