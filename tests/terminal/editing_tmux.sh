#!/bin/sh
# Editing on the terminal display, in a tmux server of its own: keys a person types reach the entry
# that a script focused, the terminal's own cursor stands at the caret, and a selection shows in
# reverse video. The app's script waits for each effect, so every step is bounded.
# Usage: editing_tmux.sh TAVRELIOS
set -u
app=$1
name=editing_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

show_state() {
    echo "--- the pane:"
    pane
    echo "---"
}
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

finish "keys reach the focused entry, the cursor stands at the caret, the selection is reversed"
