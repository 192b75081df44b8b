#!/bin/bash
# The benchmark table of docs/benchmarks.md, measured and printed in Markdown: whole launches of
# the window's first frame and of a drawn session against the bare SDL floor (and against the floor
# with the app's libraries loaded, and with them drawing a line of text), as root and as a
# user with and without a warm ~/.compose-cache, and the per-change benchmarks of bench/, each row
# against a baseline revision in the same interleaved run.
# Usage: bench/benchmark_table.sh [-r ROUNDS] [-c CORES] [-u USER] BASELINE-REVISION
#   -r ROUNDS  rounds of each launch (default 40); the per-change benchmarks take 10
#   -c CORES   the cores of every run (taskset -c)
#   -u USER    the user of the rows as a user (default nobody); the script runs as root
# e.g.   bench/benchmark_table.sh -r 40 -c 13,14 825661b
set -eu
rounds=40 cores= user=nobody
while getopts r:c:u: option; do
    case $option in
    r) rounds=$OPTARG ;;
    c) cores=$OPTARG ;;
    u) user=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-r ROUNDS] [-c CORES] [-u USER] BASELINE-REVISION" >&2; exit 2; }
revision=$1
tree=$(cd "$(dirname "$0")/.." && pwd)
cd "$tree"
release=build/release
baseline=build/baseline-$(git rev-parse --short "$revision")
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# The baseline as paired_bench.sh builds it (its benchmarks from this tree), and this tree.
bench/paired_bench.sh "$revision" app_bench sliderChangeAlternating 1 >/dev/null
cmake --build "$baseline" -j "${JOBS:-4}" --target TavreliOS >/dev/null
cmake --build "$release" -j "${JOBS:-4}" --target TavreliOS floor_window floor_window_libraries \
    floor_window_text app_bench app_window_bench >/dev/null

w="-AppleLocale de_DE -SimulatorDisplay window -SimulatorScript"
commands=("$release/bench/floor_window surface" "$release/bench/floor_window_libraries surface"
    "$release/bench/floor_window_text surface"
    "$baseline/TavreliOS $w bench/quit.script" "$release/TavreliOS $w bench/quit.script"
    "$baseline/TavreliOS $w bench/session.script" "$release/TavreliOS $w bench/session.script")
startup=(bench/window_startup.sh -r "$rounds")
[ -n "$cores" ] && startup+=(-c "$cores")

# startup LABEL [HOME]: one interleaved run of the commands, as root, or as the user with HOME a
# fresh folder: with a warm ~/.compose-cache (warm: its first launch makes the cache, as a user's
# first session does) or with none at all (cold).
startup() {
    if [ "$1" = root ]; then
        "${startup[@]}" "${commands[@]}" >"$work/startup.$1"
        return
    fi
    local home="$work/home.$1"
    mkdir -p "$home"
    [ "$1" = warm ] && mkdir "$home/.compose-cache"
    chown -R "$user" "$home"
    runuser -u "$user" -- env HOME="$home" XDG_CACHE_HOME="$home/.cache" "${startup[@]}" "${commands[@]}" \
        >"$work/startup.$1"
}
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root, for the rows as root and as $user" >&2; exit 2; }
startup root
startup warm
startup cold

# cell LABEL INDEX time|rss: the command's median (the floor's), or its ratio and quartiles.
cell() {
    awk -v i="$(($2 + 2))" -v what="$3" 'NR == i {
        if (i == 2) printf what == "time" ? "%s ms" : "%s kB", what == "time" ? $1 : $4
        else if (what == "time") printf "%s %s, %s ms", $2, $3, $1
        else printf "%s %s, %s kB", $5, $6, $4 }' "$work/startup.$1"
}
echo "| launch on the window display | as | floor | \`floor_window_libraries\` | \`floor_window_text\` | $revision |" \
    "this tree |"
echo "|---|---|---|---|---|---|---|"
for run in root warm cold; do
    case $run in
    root) as=root ;;
    warm) as="$user, warm \`~/.compose-cache\`" ;;
    cold) as="$user, no \`~/.compose-cache\`" ;;
    esac
    for what in time rss; do
        [ $what = time ] && measure="wall time" || measure="peak memory"
        echo "| first frame, then quit: $measure | $as | $(cell $run 0 $what) | $(cell $run 1 $what) |" \
            "$(cell $run 2 $what) | $(cell $run 3 $what) | $(cell $run 4 $what) |"
        echo "| session: $measure | $as | $(cell $run 0 $what) | | | $(cell $run 5 $what) | $(cell $run 6 $what) |"
    done
done

# paired PROGRAM NAME: the benchmark on both sides, interleaved; both medians and the ratio's.
paired() {
    "${pin[@]}" bench/paired_bench.sh "$revision" "$1" "$2" 10 | awk -v name="$2" '
        NR == 1 { sub(/^[^ ]+ +median CPU /, ""); base = $0 }
        NR == 2 { sub(/^this tree +median CPU /, ""); this = $0 }
        NR == 3 { ratio = $3 "x" }
        END { printf "| `%s` | %s | %s | %s |\n", name, base, this, ratio }'
}
echo
echo "| benchmark (median CPU time, 10 interleaved rounds) | $revision | this tree | ratio |"
echo "|---|---|---|---|"
paired app_bench sliderChangeAlternating
for name in keyToFrameShortEntry keyToFrameLongEntry dragMotion; do
    paired app_window_bench "$name"
done
