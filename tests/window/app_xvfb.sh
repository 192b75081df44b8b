#!/bin/sh
# The real app in its window on a private Xvfb, driven from outside as a person would: xdotool
# clicks the first entry and types, drags the slider to the middle, clicks the button and presses
# Enter on the alert, while the app's own script waits for each effect (expect ... within) and ends
# the app when all were seen.
# Usage: app_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=app_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Where the page puts its views, in window pixels (the window is 375 x 667, one pixel a point):
# the first entry's centre, the slider's thumb at 0 and the middle of its track, the button's centre.
entry_x=187 entry_y=58
thumb_x=34 slider_y=233 middle_x=188
button_x=187 button_y=277

start_xvfb
# No session bus: nothing may try to start one.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

cat >"$work/script" <<'SCRIPT'
expect entry[0] "hello" within 60
expect label[0] "0.50" within 60
expect alert "Alert" "You tapped Show alert." "OK" within 60
# Tells the driver below that the alert is up, so that its key reaches the alert.
dump
expect no-alert within 60
expect entry[0] "hello"
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
program_pid=$!

wait_for_window

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" $entry_x $entry_y click 1
xdotool type --window "$window" "hello"
xdotool mousemove --window "$window" $thumb_x $slider_y mousedown 1 \
    mousemove --window "$window" $((thumb_x + 40)) $slider_y \
    mousemove --window "$window" $middle_x $slider_y mouseup 1
xdotool mousemove --window "$window" $button_x $button_y click 1
# The alert is shown a turn after the click; a key pressed before it would reach the page.
await "$program_pid" "the alert shown" has_lines 1 '^alert title="Alert"'
# The app may close its window before the key's release arrives; xdotool then complains.
xdotool key --window "$window" Return 2>/dev/null

wait_for_end "$patience" "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "typed text, slider readout, alert and its dismissal seen by the app's script"
