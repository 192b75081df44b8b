#!/bin/sh
# The real app's window on a private Xvfb when another window takes the focus: the focused entry
# then shows neither caret nor focus ring (its screenshot is the one of the page with nothing
# focused), and both come back when the window has the focus again. Then, with an entry focused
# and nothing happening, the app stops waking once its caret has stopped blinking (after 10 s).
# Usage: inactive_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=inactive_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

entry_x=100 entry_y=58

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

# The driver says when it has moved the focus by what it puts on the CLIPBOARD, which the app's
# script waits for; its screenshots are then drawn after the focus change has come in.
cat >"$work/script" <<SCRIPT
type entry[0] "abc"
key Return
screenshot $work/unfocused.png
tap entry[0] at 3
screenshot $work/focused.png
dump
expect clipboard "away" within 30
screenshot $work/inactive.png
dump
expect clipboard "back" within 30
screenshot $work/active.png
SCRIPT
launch_in_window -SimulatorClock 09:41
dumped 1 "the page"
xdotool windowfocus --sync "$root"
printf away | timeout 5 xclip -selection clipboard -i -loops 1 &
dumped 2 "the window without the focus"
xdotool windowfocus --sync "$window"
printf back | timeout 5 xclip -selection clipboard -i -loops 1 &
wait_for_end 40 "the app did not end once its script had seen the focus come back"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
cmp -s "$work/focused.png" "$work/unfocused.png" && fail "the focused entry looks like an unfocused one"
cmp -s "$work/inactive.png" "$work/unfocused.png" ||
    fail "with another window focused the entry still shows its caret or its ring"
cmp -s "$work/active.png" "$work/unfocused.png" && fail "the caret and the ring did not come back"

# switches: the context switches of all the app's threads so far, each one a wake-up.
switches() {
    cat /proc/"$program_pid"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { total += $2 } END { print total + 0 }'
}
"$program" -AppleLocale en_US -SimulatorClock 09:41 -SimulatorDisplay window >"$work/out" 2>&1 &
program_pid=$!
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" $entry_x $entry_y click 1
# The caret blinks for 10 s from that click; the app is idle from then on.
sleep 12
before=$(switches)
sleep 3
after=$(switches)
kill -0 "$program_pid" 2>/dev/null || fail "the app ended while idle"
[ "$after" -eq "$before" ] || fail "the idle app woke $((after - before)) times in 3 s after its caret stopped"
finish "no caret or ring while another window has the focus; no wake-ups once idle"
