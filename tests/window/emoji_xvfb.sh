#!/bin/sh
# Emoji presentation on the real app's window on a private Xvfb: a heart followed by U+FE0F is
# drawn from the colour emoji font, red in the window's screenshot; the same heart without it is
# the text font's drawing, in the text's colour, with no red at all.
# Usage: emoji_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=emoji_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# red_pixels FILE X0 Y0 X1 Y1: how many pixels of that box (in points; the screenshot has two
# pixels a point) are clearly red.
red_pixels() {
    /usr/bin/python3 "$(dirname "$0")/png_argb.py" "$1" | /usr/bin/python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].split(",")]
width, pixels = values[0], values[2:]
x0, y0, x1, y1 = (2 * int(v) for v in sys.argv[1:5])
red = lambda p: (p >> 16) & 0xFF >= 160 and (p >> 8) & 0xFF <= 100 and p & 0xFF <= 100
print(sum(1 for y in range(y0, y1) for x in range(x0, x1) if red(pixels[y * width + x])))' "$2" "$3" "$4" "$5"
}

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
heart=$(printf '\342\235\244')
selector=$(printf '\357\270\217')
cat >"$work/script" <<SCRIPT
type entry[0] "I $heart$selector it"
type entry[1] "I $heart it"
screenshot $work/hearts.png
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
program_pid=$!
wait_for_end "$patience" "the app did not end after its script"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
[ -s "$work/hearts.png" ] || fail "no screenshot"

# The entries' text areas, in points.
with_selector=$(red_pixels "$work/hearts.png" 24 44 200 72)
without=$(red_pixels "$work/hearts.png" 24 92 200 120)
[ "$with_selector" -ge 40 ] ||
    fail "the heart with U+FE0F has $with_selector red pixels: not drawn from the colour emoji font"
[ "$without" -eq 0 ] || fail "the heart without U+FE0F has $without red pixels: not the text font's drawing"
finish "a heart with U+FE0F in colour ($with_selector red pixels), without it in the text's colour"
