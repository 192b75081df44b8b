#!/bin/bash
# One benchmark of bench/ timed on a baseline revision and on this tree, interleaved ROUNDS times
# so that machine load hits both alike: the medians of each side's CPU time and of the per-round
# ratios, and each side's counters. The baseline is built once, from `git archive REVISION` with
# this tree's bench/ sources put in, so that both sides run the same benchmark.
# Usage: bench/paired_bench.sh REVISION BENCHMARK-PROGRAM NAME [ROUNDS]
# e.g.   bench/paired_bench.sh main app_window_bench dragMotion 10
set -eu
revision=$1 program=$2 benchmark=$3 rounds=${4:-10}
tree=$(cd "$(dirname "$0")/.." && pwd)
candidate="$tree/${BUILD:-build/release}"
baseline="$tree/build/baseline-$(git -C "$tree" rev-parse --short "$revision")"
if [ ! -d "$baseline.src" ]; then
    mkdir -p "$baseline.src"
    git -C "$tree" archive "$revision" | tar -x -C "$baseline.src"
    cmake -S "$baseline.src" -B "$baseline" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF >/dev/null
fi
# Copied whenever they changed, so that the baseline always runs this tree's benchmark.
cp -u "$tree"/bench/* "$baseline.src/bench/"
cmake --build "$baseline" -j "${JOBS:-6}" --target "$program" TavrelWindowDisplay TavrelTerminalDisplay >/dev/null
cmake --build "$candidate" -j "${JOBS:-6}" --target "$program" >/dev/null

# run BUILD: the benchmark's CSV line (name, iterations, real and CPU time, unit, ..., counters).
run() {
    "$1/bench/$program" --benchmark_filter="^$benchmark\$" --benchmark_format=csv 2>/dev/null | tail -n 1
}
header=$("$candidate/bench/$program" --benchmark_filter="^$benchmark\$" --benchmark_format=csv 2>/dev/null |
    grep '^name,')
: >"$baseline.rounds"
for _ in $(seq "$rounds"); do
    echo "$(run "$baseline") | $(run "$candidate")" >>"$baseline.rounds"
done
python3 - "$header" "$baseline.rounds" "$revision" <<'PYTHON'
import csv, statistics, sys
header = next(csv.reader([sys.argv[1]]))
rounds = [line.split(" | ") for line in open(sys.argv[2]).read().splitlines()]
def field(row, name):
    values = dict(zip(header, next(csv.reader([row]))))
    return values.get(name, "")
cpu = lambda row: float(field(row, "cpu_time"))
unit = field(rounds[0][1], "time_unit")
for side, index in ((sys.argv[3], 0), ("this tree", 1)):
    counters = [n for n in header[10:] if field(rounds[0][index], n)]
    shown = ", ".join("%s %s" % (n, field(rounds[0][index], n)) for n in counters)
    print("%-10s median CPU %.3f %s%s" % (side, statistics.median(cpu(r[index]) for r in rounds), unit,
                                      (" (" + shown + ")") if shown else ""))
print("ratio      median %.3f over %d rounds" % (statistics.median(cpu(r[1]) / cpu(r[0]) for r in rounds), len(rounds)))
PYTHON
