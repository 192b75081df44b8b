#!/bin/sh
# The pointer's shape over the real app's window on a private Xvfb, read back through XFixes: the
# arrow over the page (not the root window's cursor it would inherit), an I-beam over an entry, and
# the arrow again over the slider.
# Usage: pointer_xvfb.sh PATH-TO-TavreliOS PATH-TO-pointer_cursor
set -u
program=$1 pointer_cursor=$2
name=pointer_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): the status bar, inside the first entry, the slider's track.
page_x=188 page_y=10 entry_x=100 entry_y=58 slider_x=188 slider_y=233

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
root=$("$pointer_cursor") || fail "no cursor image of the root window"

printf 'dump\nexpect entry[0] "done" within 60\n' >"$work/script"
launch_in_window
dumped 1 "the page"

# pointer_at X Y TEST WANTED: moves the pointer there and waits until the cursor's description
# compares with WANTED as TEST says (= or !=), leaving it in $cursor.
pointer_at() {
    xdotool mousemove --window "$window" "$1" "$2"
    for _ in $(seq 400); do
        cursor=$("$pointer_cursor") || fail "no cursor image"
        [ "$cursor" "$3" "$4" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "the app ended"
        sleep 0.05
    done
    return 1
}

pointer_at $page_x $page_y != "$root" || fail "over the page the pointer stays the root's cursor ($root)"
arrow=$cursor
pointer_at $entry_x $entry_y != "$arrow" || fail "over an entry the pointer stays the page's ($arrow)"
[ "$cursor" != "$root" ] || fail "over an entry the pointer is the root's cursor"
pointer_at $slider_x $slider_y = "$arrow" || fail "over the slider the pointer is $cursor, not the page's $arrow"

xdotool mousemove --window "$window" $entry_x $entry_y click 1
# The app may close its window before the last key's release arrives; xdotool then complains.
xdotool type --window "$window" "done" 2>/dev/null
wait_for_end 20 "the app did not end once its script had seen the text typed"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "the arrow over the page, an I-beam over an entry"
