#!/bin/sh
# Arabic typed among Latin with xdotool on a private Xvfb, then walked by the arrow keys as a person
# presses them: Right goes through the Arabic word from its left end, as the line shows it, and
# Shift+Left selects the characters it passes over, offered as PRIMARY.
# Usage: bidi_keys_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=bidi_keys_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): the first two entries' rows, where their text starts.
first_y=58 second_y=106 text_x=25
arabic="مرحبا"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# Ten presses of Right from the start cross "abc ", the five Arabic letters from the word's left
# end to its right end and the space after it; three of Shift+Left then go back over the space and
# the two letters at the word's left end. What lies between is, in the text's order, the last
# three letters and the space.
cat >"$work/script" <<SCRIPT
expect entry[0] "abc $arabic def" within 60
dump
expect selection entry[0] "حبا " within 60
dump
expect entry[1] "read" within 60
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
program_pid=$!

dumped() { await "$program_pid" "the app at step $1" has_lines "$1" '^window '; }

wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" $text_x $first_y click 1
xdotool type --window "$window" "abc $arabic def"
dumped 1

xdotool key --window "$window" Home Right Right Right Right Right Right Right Right Right Right \
    shift+Left shift+Left shift+Left
dumped 2
primary_holds() {
    primary=$(timeout 5 xclip -selection primary -o 2>/dev/null)
    [ "$primary" = "حبا " ]
}
within primary_holds || fail "PRIMARY holds '$primary', not the selected 'حبا '"
# Read while the app still offers it: then the app may end.
xdotool mousemove --window "$window" $text_x $second_y click 1
xdotool type --window "$window" "read"

wait_for_end "$patience" "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "Arabic typed among Latin, walked by Right and selected by Shift+Left as the line shows it"
