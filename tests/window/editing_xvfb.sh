#!/bin/sh
# Editing the entries on a private Xvfb as a person does, with xdotool's mouse and keys and xclip
# reading the X selections: a click inside a word puts the caret there for typing; a drag selects
# and Ctrl+X cuts into the CLIPBOARD; the selection is offered as PRIMARY, and a middle click in
# another entry pastes it there.
# Usage: editing_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=editing_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): the entries' rows, where their text starts, and a point well inside
# the word "world" of "hello world" in the first entry (DejaVu Sans at 17 points).
first_y=58 second_y=106 third_y=154
text_x=25 world_x=100 far_x=340

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# The app's own script sets the scene up and waits for each effect; each dump tells the driver
# below that the app is ready for its next step.
cat >"$work/script" <<'SCRIPT'
type entry[0] "hello world"
dump
expect entry[1] "typed" within 60
dump
expect entry[0] "" within 60
dump
expect entry[2] "copied" within 60
dump
expect entry[1] "typedoffered" within 60
SCRIPT
launch_in_window
dumped 1 "the page"

# A click inside "world", then typing: the X goes there, not at the end.
xdotool mousemove --window "$window" $world_x $first_y click 1
xdotool type --window "$window" "X"
xdotool mousemove --window "$window" $text_x $second_y click 1
xdotool type --window "$window" "typed"
dumped 2 "the X typed inside the word"
grep -Eq '^  entry\[0\] text="hello w[a-z]*X[a-z]+d"' "$work/out" ||
    fail "the X did not go inside the word: $(grep 'entry\[0\]' "$work/out" | tail -n 1)"
text=$(grep '^  entry\[0\]' "$work/out" | tail -n 1 | sed 's/.*text="\([^"]*\)".*/\1/')

# A drag over the whole text selects it; it is offered as PRIMARY; Ctrl+X cuts it to CLIPBOARD.
xdotool mousemove --window "$window" $text_x $first_y mousedown 1 \
    mousemove --window "$window" $((text_x + 60)) $first_y \
    mousemove --window "$window" $far_x $first_y mouseup 1
# The app may take a moment for the drag (a sanitized build does): PRIMARY is asked again.
primary_holds() {
    primary=$(timeout 5 xclip -selection primary -o 2>/dev/null)
    [ "$primary" = "$1" ]
}
within primary_holds "$text" || fail "PRIMARY holds '$primary', not the selected '$text'"
xdotool key --window "$window" ctrl+x
dumped 3 "the cut"
clipboard=$(timeout 5 xclip -selection clipboard -o 2>/dev/null)
[ "$clipboard" = "$text" ] || fail "the CLIPBOARD holds '$clipboard', not the cut '$text'"

# Another program's copy reaches the app: xclip sets the CLIPBOARD, Ctrl+V pastes it.
printf copied >"$work/copied"
offer clipboard "$work/copied"
xdotool mousemove --window "$window" $text_x $third_y click 1
xdotool key --window "$window" ctrl+v
dumped 4 "the paste"

# A middle click in the second entry pastes PRIMARY (what xclip offers now) where it lands.
printf offered >"$work/offered"
offer primary "$work/offered"
xdotool mousemove --window "$window" $far_x $second_y click 2

wait_for_end "$patience" "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "click inside a word, drag-select, PRIMARY, cut and paste through the X selections"
