#!/bin/sh
# A storm of COUNT commands through the AddressSanitizer build of the program: its leak checker
# runs at exit and must find nothing. Usage: storm_leak_test.sh COUNT PROGRAM [ARGUMENTS]
set -eu
count=$1
shift
here=$(dirname "$0")
name=storm_leaks
. "$here/../support/whole_process.sh"
"$here/storm_script.sh" "$count" >"$work/storm"
status=0
ASAN_OPTIONS=detect_leaks=1 "$@" -AppleLocale en_US -SimulatorDisplay headless \
    -SimulatorScript "$work/storm" >/dev/null 2>"$work/err" || status=$?
if [ $status -ne 0 ] || grep -q "Sanitizer" "$work/err"; then
    fail "status $status after $count commands"
fi
finish "$count commands, status 0, no leak reported"
