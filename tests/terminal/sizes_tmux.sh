#!/bin/sh
# TavreliOS on the terminal display at sizes from 20x6 to 200x60, in a tmux server of its own,
# launched at each size as a person would: each shows every control's text whole on a row of its
# own, the slider's thumb at 1 with the cursor on it, and the alert readable once the button is
# pressed; or, where the page cannot fit, one screen
# saying the size it needs, which is then checked: the page shows at that size.
# Usage: sizes_tmux.sh TAVRELIOS
set -u
app=$1
name=sizes_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

# Reads the pane on standard input; "page": each control's text on one row of its own (an entry's
# placeholder inside both brackets); "alert": the title, the message's words in order, and the
# button, each on rows of their own, in that order.
check() {
    python3 -c '
import re, sys
rows = sys.stdin.read().split("\n")
def rows_of(pattern):
    return [i for i, row in enumerate(rows) if re.search(pattern, row)]
if sys.argv[1] == "page":
    found = {}
    for name, pattern in [("First", r"\[First *\]"), ("Second", r"\[Second *\]"), ("Third", r"\[Third *\]"),
                          ("readout", r"(^|\s)0\.00(\s|$)"), ("thumb", r"●─"), ("button", r"(^|\s)Show alert(\s|$)")]:
        at = rows_of(pattern)
        if len(at) != 1:
            sys.exit("%s shows on %d rows" % (name, len(at)))
        found[name] = at[0]
    if len(set(found.values())) != len(found):
        sys.exit("controls share rows: %s" % found)
else:
    # The button is on the row of the separator above it, on a terminal of few rows.
    title = rows_of(r"(^|\s)Alert(\s|$)")
    button = rows_of(r"(^|[\s─])OK([\s─]|$)")
    if len(title) != 1 or len(button) != 1 or title[0] >= button[0]:
        sys.exit("no title row above one button row")
    words = " ".join(rows[title[0] + 1:button[0]]).split()
    wanted = ["You", "tapped", "Show", "alert."]
    for word in words:
        if wanted and word == wanted[0]:
            wanted.pop(0)
    if wanted:
        sys.exit("the message does not read in order between the title and the button")
' "$1"
}
reads() { pane | check "$1" 2>/dev/null; }
needs() { pane | tr '\n' ' ' | grep -o "needs [0-9]*x[0-9]*" | head -n 1 | cut -c7-; }
says_needs() { [ -n "$(needs)" ]; }
cursor_at() { tm display-message -p -t app '#{cursor_flag} #{cursor_x} #{cursor_y}'; }
thumb_at_cursor() {
    set -- $(cursor_at)
    [ "$1" = 1 ] && pane | grep -q "1\.00" &&
        pane | sed -n "$(($3 + 1))p" | python3 -c "import sys; sys.exit(sys.stdin.read()[$2:$2 + 1] != '●')"
}

launch() {
    tm respawn-pane -k -t app "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color LANG=C.UTF-8 '$app' -SimulatorDisplay terminal -SimulatorClock 09:41; sleep 600"
}

tmux_session 80 24 "sleep 600"
# Each size and what it must show: the page, or the too-small screen.
while read -r columns rows shows; do
    size="${columns}x$rows"
    context=$size
    tm resize-window -t app -x "$columns" -y "$rows"
    launch
    if [ "$shows" = small ]; then
        within says_needs || { fail "no too-small screen naming the size needed"; continue; }
        needed=$(needs)
        tm resize-window -t app -x "${needed%x*}" -y "${needed#*x}"
        size="$size grown to $needed"
        context=$size
        within reads page || fail "the page does not show at the size the too-small screen named"
        continue
    fi
    within reads page || { fail "the controls are not each whole on a row of their own"; pane | check page; continue; }
    # Tab to the slider (the three entries before it), End takes it to 1: its thumb is drawn, one
    # glyph, with the cursor on it. Tab to the button, Return presses it.
    tm send-keys -t app Tab Tab Tab Tab End
    within thumb_at_cursor || fail "at 1.00 the cursor ($(cursor_at)) is not on the slider's thumb"
    tm send-keys -t app Tab Enter
    within reads alert || { fail "the alert does not read"; pane | check alert; }
done <<'SIZES'
20 6 small
12 5 small
80 5 small
30 8 small
20 9 page
24 9 page
80 9 page
40 10 page
60 10 page
120 10 page
80 12 page
60 16 page
80 16 page
100 16 page
120 16 page
15 20 page
80 24 page
40 30 page
100 40 page
120 50 page
200 60 page
SIZES

finish "all terminal size checks passed"
