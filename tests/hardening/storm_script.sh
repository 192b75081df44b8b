#!/bin/sh
# Prints an automation script of COUNT commands: lifecycle events, slider changes and tap/dismiss
# pairs, over and over, with a readout check now and then so the storm proves it is being obeyed.
# Usage: storm_script.sh COUNT
set -eu
awk -v count="$1" 'BEGIN {
    n = 0
    split("resign activate background foreground", lifecycle, " ")
    while (n < count) {
        cycle = int(n / 10)
        value = (cycle % 101) / 100
        block[1] = lifecycle[cycle % 4 + 1]
        block[2] = "activate"
        block[3] = sprintf("slide slider[0] %.2f", value)
        block[4] = "tap button[0]"
        block[5] = "dismiss"
        block[6] = sprintf("slide slider[0] %.2f", 1 - value)
        block[7] = sprintf("expect label[0] \"%.2f\"", 1 - value)
        block[8] = "tap button[0]"
        block[9] = "expect alert \"Alert\" \"You tapped Show alert.\" \"OK\""
        block[10] = "dismiss"
        for (i = 1; i <= 10 && n < count; ++i) {
            print block[i]
            ++n
        }
    }
}'
