#!/bin/sh
# The edit menu on the terminal display, in a tmux server of its own: a right click in an entry (an
# SGR mouse report, as the terminal sends it) draws the menu's five items on rows of their own by
# the click, Up highlights Select All in the tint and Return selects the text, which typing then
# replaces; a left click outside only closes the menu (the entry keeps the focus), and Shift+F10
# opens it again, Escape closes it. The app's script checks the entry at the end.
# Usage: edit_menu_tmux.sh TAVRELIOS
set -u
app=$1
name=edit_menu_tmux
. "$(dirname "$0")/../support/whole_process.sh"

cat >"$work/script" <<'SCRIPT'
type entry[0] "term text"
expect entry[0] "replaced!" within 120
expect focus entry[0]
expect no-menu
SCRIPT

tmux_session 80 30 \
    "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color '$app' -SimulatorDisplay terminal -SimulatorClock 09:41 -SimulatorScript '$work/script'; echo \"exit status \$?\"; sleep 600"

expect_screen "term text"
# The entry's row, and the column of the "x" of its text (both from 1, as a mouse report counts).
line=$(pane | sed "s/▸/ /" | grep -n "term text" | head -n 1)
row=${line%%:*}
column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "term text") + 7 }')
click() { tm send-keys -t app -l "$(printf '\033[<%d;%d;%dM\033[<%d;%d;%dm' "$1" "$2" "$3" "$1" "$2" "$3")"; }

# The row of each item, in order.
item_rows() {
    for item in Cut Copy Paste Delete "Select All"; do
        pane | grep -n -- "$item" | head -n 1 | cut -d: -f1
    done | tr '\n' ' '
}
items_shown() { [ "$(item_rows)" = "$row $((row + 1)) $((row + 2)) $((row + 3)) $((row + 4)) " ]; }

click 2 "$column" "$row"
within items_shown || fail "the menu's items are not each on a row of their own from the click's (rows: $(item_rows))"

tm send-keys -t app Up
# The tint behind the highlighted item: xterm's colour 33 of 256 is the nearest to it.
lit() { tm capture-pane -p -e -t app | grep -- "Select All" | grep -q "48;5;33m"; }
within lit || fail "Select All is not highlighted after Up"
tm send-keys -t app Enter
expect_gone "Select All"
tm send-keys -t app -l "replaced"
expect_screen "replaced"

click 2 "$column" "$row"
expect_screen "Select All"
click 0 "$column" $((row + 20))
expect_gone "Select All"

tm send-keys -t app S-F10
expect_screen "Select All"
tm send-keys -t app Escape
expect_gone "Select All"

tm send-keys -t app -l "!"
within shows "exit status 0" || fail "the script did not end with status 0"
finish "a right click and Shift+F10 open the edit menu on the terminal; keys choose from it, a click outside and Escape close it"
