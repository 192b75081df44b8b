#!/bin/bash
# Whole-process start-up of programs that open a window and show a frame: each command launched
# ROUNDS times, interleaved so that machine load hits all alike, timed from launch to exit with its
# peak resident memory. Each round's time and peak of a command are divided by the first command's
# in the same round; the median of those ratios is printed with its quartiles, beside the median
# wall time and peak.
# Usage: bench/window_startup.sh [-d DISPLAY] [-r ROUNDS] [-c CORES] COMMAND...
#   -d DISPLAY  xvfb (the default): a private Xvfb started for the run; or an X display (":1")
#   -r ROUNDS   launches of each command (default 40)
#   -c CORES    runs every launch, and a private Xvfb, on these cores (taskset -c, e.g. 13,14)
#   COMMAND     one word or a quoted command line; the first is the one the others are against
# e.g.   bench/window_startup.sh -r 40 -c 13,14 "build/release/bench/floor_window surface" \
#            "build/release/TavreliOS -SimulatorDisplay window -SimulatorScript bench/quit.script"
# Every command runs without a session bus (DBUS_SESSION_BUS_ADDRESS=disabled:), so that none
# autolaunches one and none pays for a bus the others do not; a process left behind by a launch
# (such as a bus daemon) fails the run.
set -u
display=xvfb rounds=40 cores=
while getopts d:r:c: option; do
    case $option in
    d) display=$OPTARG ;;
    r) rounds=$OPTARG ;;
    c) cores=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-d DISPLAY] [-r ROUNDS] [-c CORES] COMMAND..." >&2; exit 2; }
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
if [ "$display" = xvfb ]; then
    # -noreset: a server that starts anew each time its last client leaves would do so between
    # launches, and drop a launch that connects meanwhile.
    "${pin[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    display=":$(cat "$work/display")"
fi
export DISPLAY=$display
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS=disabled:
# Every process a launch starts inherits it: what still carries it once the launch is over was left.
export TAVREL_STARTUP_RUN=$work

# (Run in a subshell: the check's own processes do not carry it.)
left_behind() {
    unset TAVREL_STARTUP_RUN
    local pid
    for pid in $(grep -lsz "^TAVREL_STARTUP_RUN=$work\$" /proc/[0-9]*/environ | cut -d/ -f3); do
        echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}

for command in "$@"; do
    $command >/dev/null 2>&1 || { echo "failed: $command" >&2; exit 1; } # warms the page cache
done
for round in $(seq "$rounds"); do
    index=0
    for command in "$@"; do
        start=${EPOCHREALTIME/./}
        "${pin[@]}" /usr/bin/time -f %M -o "$work/rss" $command >/dev/null 2>&1 ||
            { echo "failed in round $round: $command" >&2; exit 1; }
        end=${EPOCHREALTIME/./}
        echo "$((end - start)) $(tail -n 1 "$work/rss")" >>"$work/runs.$index"
        index=$((index + 1))
    done
done
left=$(left_behind)
[ -z "$left" ] || { printf 'left behind by the launches:\n%s\n' "$left" >&2; exit 1; }

# A row per command: the medians, and the median [first quartile - third quartile] of the ratios.
index=0
for command in "$@"; do
    paste -d ' ' "$work/runs.0" "$work/runs.$index" >"$work/paired.$index"
    index=$((index + 1))
done
python3 - "$work" "$@" <<'PYTHON'
import statistics, sys
work, commands = sys.argv[1], sys.argv[2:]
def quartiles(values):
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q2, q1, q3
print("%9s %22s %12s %22s  %s" % ("wall ms", "ratio [quartiles]", "peak RSS kB", "ratio [quartiles]", "command"))
for index, command in enumerate(commands):
    rounds = [list(map(float, line.split())) for line in open("%s/paired.%d" % (work, index))]
    time = statistics.median(r[2] for r in rounds) / 1000
    rss = statistics.median(r[3] for r in rounds)
    t = quartiles([r[2] / r[0] for r in rounds])
    m = quartiles([r[3] / r[1] for r in rounds])
    print("%9.1f %6.2fx [%.2f-%.2f] %12d %6.2fx [%.2f-%.2f]  %s" % ((time,) + t + (rss,) + m + (command,)))
PYTHON
