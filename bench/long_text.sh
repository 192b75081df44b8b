#!/bin/bash
# Long texts in an entry on the window display, whole process under a private Xvfb (through
# bench/window_startup.sh: median wall time and peak memory of RUNS launches, interleaved): a
# megabyte of words typed into the first entry in pieces of 60 kB, then 30 characters typed after
# it one by one, each with its frame; e with 60,000 combining accents after it, then a
# screenshot; and (headless, where only the undo history grows) that megabyte copied into the entry
# until it holds 10 MB, which is then pasted over itself 30 times. Each PROGRAM is a TavreliOS to
# compare, the first one the base of the ratios. CASES picks some of megabyte, marks and paste.
# Usage: [CASES="..."] bench/long_text.sh RUNS PROGRAM...
# e.g.   bench/long_text.sh 3 build/baseline-825661b/TavreliOS build/release/TavreliOS
set -eu
runs=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PYTHON'
import random, sys
work = sys.argv[1]
random.seed(1)
# Words of two to nine letters, as in prose; no two pieces of the text alike.
text = []
size = 0
while size < 1_000_000:
    word = "".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))
    text.append(word)
    size += len(word) + 1
text = " ".join(text)
with open(work + "/megabyte.script", "w") as script:
    for at in range(0, len(text), 60000):
        script.write('type entry[0] "%s"\n' % text[at:at + 60000])
    script.write('type entry[0] "x"\n' * 30)
    script.write("quit\n")
with open(work + "/paste.script", "w") as script:
    for at in range(0, len(text), 60000):
        script.write('type entry[0] "%s"\n' % text[at:at + 60000])
    script.write("key ctrl+a\nkey ctrl+c\nkey End\n" + "key ctrl+v\n" * 9)
    script.write("key ctrl+a\nkey ctrl+c\n" + "key ctrl+a\nkey ctrl+v\n" * 30)
    script.write("quit\n")
with open(work + "/marks.script", "w", encoding="utf-8") as script:
    script.write('type entry[0] "e"\n')
    script.write(('type entry[0] "%s"\n' % ("\u0301" * 30000)) * 2)
    script.write("screenshot %s/marks.png\nquit\n" % work)
PYTHON
for case in ${CASES:-megabyte marks paste}; do
    echo "$case:"
    display=window
    [ "$case" = paste ] && display=headless
    commands=()
    for program in "$@"; do
        commands+=("$program -AppleLocale en_US -SimulatorDisplay $display -SimulatorScript $work/$case.script")
    done
    "$(dirname "$0")/window_startup.sh" "$runs" "${commands[@]}"
done
