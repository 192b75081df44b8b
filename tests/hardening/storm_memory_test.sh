#!/bin/sh
# A storm of COUNT commands in one run of the program, under heaptrack: the heap must stay flat
# while the commands run. The whole script is parsed before its first command, so the heap
# rises once with the script's size and must not rise again; the check looks at the last third
# of the run, well after the parse. Peak RSS of a 1k storm and of this one are printed too.
# Usage: storm_memory_test.sh COUNT PROGRAM [ARGUMENTS BEFORE THE LAUNCH ARGUMENTS]
set -eu
count=$1
shift
here=$(dirname "$0")
name=storm_memory
. "$here/../support/whole_process.sh"

"$here/storm_script.sh" 1000 >"$work/small"
"$here/storm_script.sh" "$count" >"$work/storm"

if [ -x /usr/bin/time ]; then
    for script in small storm; do
        /usr/bin/time -o "$work/rss" -f "peak RSS %M KiB for $(wc -l <"$work/$script") commands in %e s" \
            "$@" -AppleLocale en_US -SimulatorDisplay headless -SimulatorScript "$work/$script" >/dev/null
        cat "$work/rss"
    done
fi

heaptrack -o "$work/trace" "$@" -AppleLocale en_US -SimulatorDisplay headless \
    -SimulatorScript "$work/storm" >"$work/out" 2>&1 || fail "the storm did not end with status 0"
heaptrack_print "$work/trace".* -M "$work/massif" >/dev/null
# One heap size a snapshot; the last one is after exit and is left out.
sed -n 's/^mem_heap_B=//p' "$work/massif" >"$work/heap"
awk -v limit=131072 '
    { heap[NR] = $1 }
    END {
        last = NR - 1
        first = int(last * 2 / 3) + 1
        if (last - first < 5) { print "FAIL: too few snapshots (" NR ") to judge"; exit 1 }
        top = heap[first]
        for (i = first; i <= last; ++i) if (heap[i] > top) top = heap[i]
        printf "heap during the run: %d bytes at two thirds, at most %d after (%d snapshots)\n",
            heap[first], top, last - first + 1
        if (top - heap[first] > limit) { print "FAIL: the heap grows while the storm runs"; exit 1 }
    }' "$work/heap"
