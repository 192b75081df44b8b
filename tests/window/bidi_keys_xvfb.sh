#!/bin/sh
# Arabic among Latin in an entry on a private Xvfb, walked by the arrow keys as a person presses
# them with xdotool: Right goes through the Arabic word from its left end, as the line shows it,
# and Shift+Left selects from the anchor to where the caret goes, offered as PRIMARY. The script
# types the text: xdotool types a letter of no key by mapping a spare key to it for a moment, which
# a slow app (a sanitizer build) may read after the mapping is gone.
# Usage: bidi_keys_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=bidi_keys_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): the second entry's row, where its text starts.
second_y=106 text_x=25
arabic="مرحبا"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# Ten presses of Right from the start cross "abc ", the five Arabic letters from the word's left
# end to its right end and the space after it; three of Shift+Left then go back over the space and
# the two letters at the word's right end (its first two in the text). The selection is what lies
# between the caret and the anchor in the text's order: the word's last three letters and the
# space, drawn at the word's left end and after it.
cat >"$work/script" <<SCRIPT
type entry[0] "abc $arabic def"
dump
expect selection entry[0] "حبا " within 60
dump
expect entry[1] "read" within 60
SCRIPT
launch_in_window
dumped 1 "the Arabic typed"

xdotool key --window "$window" Home Right Right Right Right Right Right Right Right Right Right \
    shift+Left shift+Left shift+Left
dumped 2 "the walk by arrows"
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
