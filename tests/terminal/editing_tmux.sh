#!/bin/sh
# Editing on the terminal display, in a tmux server of its own: keys a person types reach the entry
# that a script focused, the terminal's own cursor stands at the caret, and a selection shows in
# reverse video. The app's script waits for each effect, so every step is bounded.
# Usage: editing_tmux.sh TAVRELIOS
set -u
app=$1
name=editing_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

# The pane with its attributes as escape sequences.
reversed() {
    esc=$(printf '\033')
    tm capture-pane -p -e -t app | grep -Eq "$esc\[([0-9]+;)*7(;[0-9]+)*m($esc\[[0-9;]*m)*$1"
}

cat >"$work/script" <<'SCRIPT'
type entry[1] "hello world"
expect entry[1] "hello world typed" within 60
expect entry[1] "hello world typed!" within 60
type entry[2] "select me"
tap entry[2] at 2
tap entry[2] at 2
expect selection entry[2] "select"
expect entry[2] "X me" within 60
SCRIPT

tmux_session 100 40 \
    "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color '$app' -SimulatorDisplay terminal -SimulatorScript '$work/script'; echo \"exit status \$?\"; sleep 600"

within shows "hello world" || fail "the script's text never showed"
tm send-keys -t app -l " typed"
within shows "hello world typed" || fail "the typed keys did not reach the entry the script focused"

# The cursor: shown, on the entry's row, right after the text (the frame may show the text a moment
# before the cursor moves).
cursor_after_text() {
    line=$(pane | sed "s/▸/ /" | grep -n "hello world typed" | head -n 1)
    row=$((${line%%:*} - 1))
    column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "hello world typed") - 1 + length("hello world typed") }')
    cursor=$(tm display-message -p -t app '#{cursor_flag} #{cursor_x} #{cursor_y}')
    [ "$cursor" = "1 $column $row" ]
}
within cursor_after_text || fail "the cursor is '$cursor' (shown, x, y), not '1 $column $row' after the text"
tm send-keys -t app -l "!"

within reversed select || fail "the selected word is not in reverse video"
tm send-keys -t app -l "X"
within shows "exit status 0" || fail "the script did not end with status 0"

# Whether the pane holds TEXT as it stands, spaces and all.
pane_has() { pane | grep -qF -- "$1"; }
# A terminal's line-editing keys, typed as the terminal sends them, in the entry a Tab focused:
# Ctrl+W and Alt+BackSpace delete the word before the caret, Ctrl+Z undoes (the app keeps running),
# Ctrl+U deletes back to the start. Focused and idle, the app does not wake at all; with the focus
# on the slider, Ctrl+Z suspends it.
tmux_session 100 40 "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PS1='$ ' sh"
tm send-keys -t app "sh -c 'echo \$\$ >$work/pid; exec $app -SimulatorDisplay terminal -SimulatorClock 09:41'" Enter
within pane_has "Show alert" || fail "the page was not shown"
pid=$(cat "$work/pid")
tm send-keys -t app Tab
tm send-keys -t app -l "one two three"
within pane_has "[one two three " || fail "the typed text is not shown"
tm send-keys -t app C-w
within pane_has "[one two  " || fail "Ctrl+W did not delete the word before the caret"
tm send-keys -t app M-BSpace
within pane_has "[one  " || fail "Alt+BackSpace did not delete the word before the caret"
tm send-keys -t app C-z
within pane_has "[one two  " || fail "Ctrl+Z in the entry did not undo"
case $(ps -o stat= -p "$pid") in T*) fail "Ctrl+Z in the entry stopped the app" ;; esac
# Idle with the focus in the entry: no wake-up in five seconds (the terminal's cursor blinks by
# itself), counted as the kernel counts each thread's switches off the processor.
switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
sleep 1
before=$(switches)
sleep 5
woken=$(($(switches) - before))
[ "$woken" -eq 0 ] || fail "idle with an entry focused, the app woke $woken times in 5 s"
tm send-keys -t app C-u
within pane_has "[First" || fail "Ctrl+U did not delete back to the start"
tm send-keys -t app Tab Tab Tab C-z
within pane_has "Stopped" || fail "Ctrl+Z on the slider did not suspend the app"
tm send-keys -t app "fg" Enter
within pane_has "Show alert" || fail "fg did not bring the app back"
tm send-keys -t app C-c
within test ! -d /proc/"$pid" || fail "Ctrl+C did not end the app"

# At 30x9 an entry's inset is less than half a cell, and its text is drawn a cell right of its
# bracket: a click on a letter still puts the caret before that letter, and a long text scrolled to
# its start stops short of the closing bracket.
tmux_session 30 9 "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color '$app' -SimulatorDisplay terminal; sleep 60"
within pane_has "[First" || fail "the page was not shown at 30x9"
tm send-keys -t app Tab
tm send-keys -t app -l "abcdef"
within pane_has "[abcdef " || fail "the typed text is not shown at 30x9"
line=$(tm capture-pane -p -t app | sed "s/▸/ /" | grep -n "\[abcdef" | head -n 1)
row=${line%%:*}
column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "[abcdef") + 3 }')
tm send-keys -t app -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$column" "$row" "$column" "$row")"
tm send-keys -t app -l "X"
within pane_has "[abXcdef " || fail "a click on the letter c did not put the caret before it"
tm send-keys -t app -l " and a text much longer than the entry is wide"
tm send-keys -t app Home
entry_row() { tm capture-pane -p -t app | grep "\[abX "; }
closed() { entry_row | grep -q "\]\$"; }
within closed || fail "a long text covers the entry's closing bracket: $(entry_row)"
# Hebrew after Latin is shown right to left, and the caret after its last letter (gimel) stands at
# that letter's left, where the line shows it.
tm send-keys -t app C-a
tm send-keys -t app -l "ab אבג"
within pane_has "[ab גבא " || fail "the Hebrew is not shown right to left"
bracket=$(tm capture-pane -p -t app | sed "s/▸/ /" | grep "\[ab " | awk '{ print index($0, "[") - 1 }')
# The cursor's move may reach the pane a moment after the text.
on_gimel() { [ "$(tm display-message -p -t app '#{cursor_x}')" = $((bracket + 4)) ]; }
within on_gimel ||
    fail "the caret is at column $(tm display-message -p -t app '#{cursor_x}'), not on the gimel at $((bracket + 4))"

finish "keys reach the focused entry, the cursor stands at the caret, the selection is reversed, the terminal's editing keys edit, and the focused entry sleeps"
