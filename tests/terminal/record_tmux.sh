#!/bin/sh
# A person's session on the terminal display in a tmux server of its own, recorded: a click in the
# first entry and typing, Tab to the second and typing, a drag of the slider with the mouse, a click
# on the button and Return on the alert; SIGTERM ends the app. The recording is the session and
# replays headless (and fails under another locale) and on the terminal.
# Usage: record_tmux.sh TAVRELIOS
set -u
program=$1
name=record_tmux
. "$(dirname "$0")/../support/whole_process.sh"
. "$(dirname "$0")/../support/recording.sh"

recorded() { grep -q "$@" "$recording" 2>/dev/null; }
# Every wait is for the app: what it shows, what it recorded; bounded only against a hung app.
waits_for() { within_seconds 60 recorded "$@" || fail "the app never recorded $*"; }
# Where a text first shows on the pane: "COLUMN ROW", 0-based.
cell_of() {
    pane | python3 -c "
import sys
for row, line in enumerate(sys.stdin.read().split('\n')):
    if sys.argv[1] in line:
        print(line.index(sys.argv[1]), row)
        break
" "$1"
}
# A press (0), a drag (32) or a release (3) of mouse button 1 on a cell, as xterm's normal
# encoding sends it.
mouse_byte() { printf "\\$(printf %o $(($1 + 32)))"; }
mouse() { tm send-keys -t app -l "$(printf '\033[M')$(mouse_byte "$1")$(mouse_byte $(($2 + 1)))$(mouse_byte $(($3 + 1)))"; }

recording="$work/session.script"
shown=$recording
cat >"$work/run" <<RUN
#!/bin/sh
echo \$\$ >"$work/pid"
exec "$program" "\$@"
RUN
chmod +x "$work/run"
tmux_session 80 24 "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PS1='$ ' sh"
within_seconds 10 shows '$' || fail "the shell did not start"
tm send-keys -t app "'$work/run' -AppleLocale en_US -SimulatorDisplay terminal -SimulatorRecord '$recording'; echo \"exit status\" \$?" Enter
within_seconds 60 shows "Show alert" || fail "the page did not show"
within_seconds 10 test -s "$work/pid" || fail "the launcher did not record the app's pid"

set -- $(cell_of First)
mouse 0 "$1" "$2"
mouse 3 "$1" "$2"
waits_for -xF "tap entry[0] at 0"
tm send-keys -t app -l "hello"
waits_for -xF 'type "hello"'
tm send-keys -t app Tab
waits_for -xF "key Tab"
tm send-keys -t app -l "world"
waits_for -xF 'type "world"'
# The track, ─ from its thumb at 0 on: pressed at its start, dragged to its middle.
track=$(pane | python3 -c "
import re, sys
for row, line in enumerate(sys.stdin.read().split('\n')):
    run = re.search('─{10,}', line)
    if run:
        print(run.start(), run.end(), row)
        break
")
set -- $track
[ $# -eq 3 ] || fail "no slider track on the pane"
middle=$((($1 + $2) / 2))
mouse 0 "$(($1 - 1))" "$3"
mouse 32 "$middle" "$3"
mouse 3 "$middle" "$3"
waits_for '^slide slider\[0\] '
set -- $(cell_of "Show alert")
mouse 0 "$(($1 + 2))" "$2"
mouse 3 "$(($1 + 2))" "$2"
waits_for -xF "tap button[0]"
within_seconds 60 shows "You tapped" || fail "the alert did not show"
tm send-keys -t app Enter
waits_for -xF "key Return"
within_seconds 60 shows_no "You tapped" || fail "Return did not dismiss the alert"
kill -TERM "$(cat "$work/pid")"
within_seconds 60 shows "exit status 0" || fail "the app did not end with status 0 on SIGTERM"

value=$(sed -n 's/^slide slider\[0\] //p' "$recording")
readout=$(sed -n 's/^expect label\[0\] "\(.*\)"$/\1/p' "$recording")
[ -n "$value" ] && [ -n "$readout" ] || fail "no drag or no readout recorded"
check_session "$recording" terminal "$value" "$readout"
check_replays "$recording"
# And on the display it was recorded on.
tm send-keys -t app "clear; '$program' -AppleLocale en_US -SimulatorDisplay terminal -SimulatorScript '$recording'; echo \"replayed with status\" \$?" Enter
# The line the echo prints, not the command line that holds its words.
replayed() { pane | grep -q '^replayed with status [0-9]'; }
within_seconds 60 replayed || fail "the replay on the terminal did not end"
pane | grep -qx 'replayed with status 0 *' || fail "the replay on the terminal failed"
finish "the session in the terminal recorded, replayed headless and on the terminal"
