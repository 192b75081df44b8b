#!/bin/sh
# What a large script costs in memory: peak RSS of one run of a script of `resign` lines of about
# BYTES bytes, read from a file and from a pipe, against a one-line script (/usr/bin/time).
# Usage: bench/script_memory.sh [BYTES] [PROGRAM]   (defaults: 20000000, build/release/TavreliOS)
set -eu
bytes=${1:-20000000}
program=${2:-build/release/TavreliOS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo resign >"$work/one"
yes resign | head -n $((bytes / 7)) >"$work/large"
peak() { /usr/bin/time -f %M "$@" -SimulatorDisplay headless >/dev/null 2>"$work/rss" && tail -n 1 "$work/rss"; }
one=$(peak "$program" -SimulatorScript "$work/one")
file=$(peak "$program" -SimulatorScript "$work/large")
pipe=$(cat "$work/large" | peak "$program" -SimulatorScript -)
size=$(($(wc -c <"$work/large") / 1024))
echo "script of $size KiB ($(wc -l <"$work/large") commands): peak RSS $file KiB from a file, $pipe KiB from a pipe;" \
    "one command: $one KiB"
awk -v s="$size" -v f="$file" -v p="$pipe" -v o="$one" \
    'BEGIN { printf "beyond the one-line run: %.2f x the script from a file, %.2f x from a pipe\n", (f - o) / s, (p - o) / s }'
