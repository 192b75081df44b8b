#!/bin/sh
# The edit menu of an entry on a private Xvfb, used with xdotool's real pointer and keys: a right
# click opens it over the entry with nothing highlighted (the screenshot shows its box), Up goes to
# Select All (the screenshot shows it in the tint) and Return selects the whole text, which typing
# then replaces; the Menu key opens it at the caret, where Down passes over the dimmed items and
# Copy puts the text on the X clipboard (read back by xclip); the pointer highlights the item under
# it, and a click outside only closes the menu. The app's own script checks each effect and then
# dumps, which tells the driver below to go on.
# Usage: edit_menu_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=edit_menu_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Window pixels (one a point): a right click in the first entry, left of its text's end; the menu
# opens there, five rows of about 35 points and at least 150 wide. A click far below it, on the
# empty page.
click_x=60 click_y=58 outside_x=300 outside_y=600

# The share (in percent) of a screenshot's pixels of one colour (RRGGBB) in a box of points (the
# screenshot is at scale 2), decoded by png_argb.py, not by the app's libpng.
colour_share() {
    /usr/bin/python3 "$(dirname "$0")/png_argb.py" "$1" | /usr/bin/python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].split(",")]
width, pixels = values[0], values[2:]
x0, y0, x1, y1 = (2 * int(v) for v in sys.argv[1:5])
colour = int(sys.argv[5], 16)
hits = sum(1 for y in range(y0, y1) for x in range(x0, x1) if pixels[y * width + x] & 0xFFFFFF == colour)
print(hits * 100 // ((x1 - x0) * (y1 - y0)))' "$2" "$3" "$4" "$5" "$6"
}

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

cat >"$work/script" <<SCRIPT
type entry[0] "menu text"
dump
expect menu "" within 60
screenshot $work/open.png
dump
expect menu "Select All" within 60
screenshot $work/lit.png
dump
expect no-menu within 60
expect selection entry[0] "menu text"
expect focus entry[0]
dump
expect entry[0] "over" within 60
dump
expect menu "" within 60
dump
expect selection entry[0] "over" within 60
expect clipboard "over" within 60
expect no-menu within 60
dump
expect menu "" within 60
dump
expect menu "Delete" within 60
dump
expect no-menu within 60
expect entry[0] "over"
expect selection entry[0] "over"
expect focus entry[0]
SCRIPT
launch_in_window -SimulatorClock 09:41
dumped 1 "the page"
steps=1

# A right click in the entry.
step mousemove --window "$window" $click_x $click_y click 3
grep -qx 'menu item="Cut" dimmed item="Copy" dimmed item="Paste" dimmed item="Delete" dimmed item="Select All"' \
    "$work/out" || fail "the dump does not show the menu with only Select All enabled and nothing highlighted"
# Its box, right of and below the click, in the menu's grey; the page there is white without it.
share=$(colour_share "$work/open.png" $((click_x + 10)) $((click_y + 4)) $((click_x + 140)) $((click_y + 165)) F2F2F7)
[ "$share" -ge 60 ] || fail "the screenshot shows no menu by the click ($share% of its box in the menu's grey)"

step key Up
# The last row, Select All, in the tint.
share=$(colour_share "$work/lit.png" $((click_x + 10)) $((click_y + 145)) $((click_x + 140)) $((click_y + 170)) 007AFF)
[ "$share" -ge 60 ] || fail "the screenshot shows no highlighted Select All ($share% of its row in the tint)"

# Return chooses Select All; typing goes over the selection.
step key Return
step type --delay 30 over

step key Menu
# Down from none is the first enabled item, Select All; then Cut, then Copy.
step key --delay 30 Down Return Menu Down Down Return
copied=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
[ "$copied" = over ] || fail "the X clipboard holds \"$copied\", not the text copied from the menu"

# A right click again.
step mousemove --window "$window" $click_x $click_y click 3
# The pointer over the fourth row, Delete, highlights it.
step mousemove --window "$window" $((click_x + 50)) $((click_y + 122))
xdotool mousemove --window "$window" $outside_x $outside_y click 1

wait_for_end 60 "the app did not end once its script had seen every effect"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "a right click and the Menu key open the edit menu; keys and clicks choose from it and close it"
