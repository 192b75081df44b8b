#!/bin/sh
# Runs ctest tests ten copies at once, every copy pinned to the same cores, as a small busy machine
# runs them, and says for each test how many copies passed. A test that passes alone and fails here
# waits on something other than the program. The output of each failed copy is kept and named.
# Usage: tests/ten_at_once.sh BUILD_FOLDER CORES [TEST...]
#   CORES as taskset takes them (e.g. 0,1); each TEST a ctest name, or a regular expression naming
#   several (a copy runs them one after another); without any, each test labelled whole-process.
#   COPIES=N runs N copies instead of ten.
set -u
[ $# -ge 2 ] || { sed -n '2,8s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$1
cores=$2
shift 2
copies=${COPIES:-10}
if [ $# -eq 0 ]; then
    # shellcheck disable=SC2046
    set -- $(ctest --test-dir "$build" -N -L whole-process | sed -n 's/^ *Test *#[0-9]*: //p')
    [ $# -gt 0 ] || { echo "ten_at_once: $build has no test labelled whole-process" >&2; exit 2; }
fi
logs=$(mktemp -d)
worst=0
for test in "$@"; do
    pids=""
    for copy in $(seq "$copies"); do
        taskset -c "$cores" ctest --test-dir "$build" --no-tests=error -R "^($test)\$" --output-on-failure \
            >"$logs/$copy" 2>&1 &
        pids="$pids $!"
    done
    passed=0 copy=0 kept=""
    file=$(printf '%s' "$test" | tr -c 'A-Za-z0-9_-' '_')
    for pid in $pids; do
        copy=$((copy + 1))
        if wait "$pid"; then
            passed=$((passed + 1))
            rm "$logs/$copy"
        else
            mv "$logs/$copy" "$logs/$file.$copy.log"
            kept="$kept $logs/$file.$copy.log"
        fi
    done
    echo "$test: $passed of $copies passed, $((copies - passed)) failed${kept:+; their output:$kept}"
    [ "$passed" -eq "$copies" ] || worst=1
done
[ "$worst" -eq 0 ] && rm -rf "$logs"
exit "$worst"
