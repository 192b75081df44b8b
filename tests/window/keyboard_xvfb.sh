#!/bin/sh
# The real app in its window on a private Xvfb, used by real key presses alone (xdotool, through the
# X server's test extension, as a keyboard gives them): Tab and Shift+Tab over the five controls,
# typing with a space into an entry, the slider's keys and ends, the space bar and Return on the
# button, the alert's hold on the focus and its dismissal. The app's own script checks each effect
# (expect ... within) and then dumps, which tells the driver below to press the next keys.
# Usage: keyboard_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=keyboard_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

alert='expect alert "Alert" "You tapped Show alert." "OK" within 60'
cat >"$work/script" <<SCRIPT
expect focus entry[0] within 60
dump
expect entry[0] "h i" within 60
expect focus entry[0]
dump
expect focus slider[0] within 60
dump
expect label[0] "0.11" within 60
dump
expect label[0] "1.00" within 60
dump
expect label[0] "0.00" within 60
dump
expect focus button[0] within 60
dump
$alert
expect focus alert
dump
expect no-alert within 60
expect focus button[0]
dump
$alert
dump
expect no-alert within 60
dump
expect focus slider[0] within 60
dump
expect focus entry[0] within 60
expect entry[0] "h i"
expect label[0] "0.00"
SCRIPT
launch_in_window

step key --delay 30 Tab
step type --delay 30 "h i"
step key --delay 30 Tab Tab Tab
step key --delay 30 Right Page_Up
step key --delay 30 End
step key --delay 30 Home
step key --delay 30 Tab
# The space bar comes as typed text; on the button it is the Space key.
step key --delay 30 space
# Tab stays on the alert's button; Escape dismisses it and the focus is back on the button.
step key --delay 30 Tab Escape
step key --delay 30 Return
step key --delay 30 space
step key --delay 30 shift+Tab
# The app may close its window before the last key's release arrives; xdotool then complains.
xdotool key --delay 30 shift+Tab shift+Tab shift+Tab 2>/dev/null

wait_for_end "$patience" "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "the focus walk, typing, the slider's keys, the button and the alert by real key presses"
