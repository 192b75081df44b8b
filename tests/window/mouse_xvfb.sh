#!/bin/sh
# The desktop's mouse habits on a private Xvfb, with xdotool's real pointer: a click, then a
# Shift+click elsewhere, selects what lies between; a double click held and dragged selects whole
# words; the wheel over the slider moves it by a tenth of its range a notch (up and right
# increase, down decreases), a value change the label shows.
# Usage: mouse_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=mouse_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): the first entry's row (its frame starts at 20, its text at 28), left
# of its text (offset 0) and right of it (its end); inside "two" and inside "three" of "one two
# three four" (DejaVu Sans at 17 points: "two" spans about 65-96, "three" 101-146); the slider's
# row and the middle of its track.
entry_y=58 before_x=23 after_x=340 two_x=80 three_x=124
slider_y=233 slider_x=188

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# Each dump tells the driver below that the app is ready for its next step.
cat >"$work/script" <<'SCRIPT'
type entry[0] "one two three four"
dump
expect selection entry[0] "one two three four" within 20
dump
expect selection entry[0] "two three" within 20
dump
expect label[0] "0.10" within 20
dump
expect label[0] "0.20" within 20
SCRIPT
launch_in_window
dumped 1 "the page"

# The caret at the start, then Shift+click at the end: everything between is selected.
xdotool mousemove --window "$window" $before_x $entry_y click 1
xdotool keydown shift mousemove --window "$window" $after_x $entry_y click 1 keyup shift
dumped 2 "the Shift+click"

# A double click in "two", its second press held and dragged into "three".
xdotool mousemove --window "$window" $two_x $entry_y click 1 mousedown 1 \
    mousemove --window "$window" $((two_x + 20)) $entry_y \
    mousemove --window "$window" $three_x $entry_y mouseup 1
dumped 3 "the double click's drag"

# One notch up over the slider.
xdotool mousemove --window "$window" $slider_x $slider_y click 4
dumped 4 "the wheel's notch"
# Two notches right and one down.
xdotool mousemove --window "$window" $slider_x $slider_y click 7 click 7 click 5

wait_for_end 20 "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "Shift+click, double-click drag by words, the wheel over the slider"
