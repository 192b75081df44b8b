#!/bin/sh
# Editing on the terminal display, in a tmux server of its own: keys a person types reach the entry
# that a script focused, the terminal's own cursor stands at the caret, and a selection shows in
# reverse video. The app's script waits for each effect, so every step is bounded.
# Usage: editing_tmux.sh TAVRELIOS
set -u
app=$1
socket="tavrel-editing-test-$$"
. "$(dirname "$0")/../tmux.sh"

fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    tm capture-pane -p -t app
    echo "---"
    failures=$((failures + 1))
}
pane_has() { tm capture-pane -p -t app | grep -qF -- "$1"; }
# The pane with its attributes as escape sequences.
reversed() {
    esc=$(printf '\033')
    tm capture-pane -p -e -t app | grep -Eq "$esc\[([0-9]+;)*7(;[0-9]+)*m($esc\[[0-9;]*m)*$1"
}

cat >"$work/script" <<'SCRIPT'
type entry[1] "hello world"
expect entry[1] "hello world typed" within 20
expect entry[1] "hello world typed!" within 20
type entry[2] "select me"
tap entry[2] at 2
tap entry[2] at 2
expect selection entry[2] "select"
expect entry[2] "X me" within 20
SCRIPT

tm new-session -d -s app -x 100 -y 40 \
    "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color '$app' -SimulatorDisplay terminal -SimulatorScript '$work/script'; echo \"exit status \$?\"; sleep 60" ||
    exit 1

within_seconds 10 pane_has "hello world" || fail "the script's text never showed"
tm send-keys -t app -l " typed"
within_seconds 10 pane_has "hello world typed" || fail "the typed keys did not reach the entry the script focused"

# The cursor: shown, on the entry's row, right after the text.
line=$(tm capture-pane -p -t app | sed "s/▸/ /" | grep -n "hello world typed" | head -n 1)
row=$((${line%%:*} - 1))
column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "hello world typed") - 1 + length("hello world typed") }')
cursor=$(tm display-message -p -t app '#{cursor_flag} #{cursor_x} #{cursor_y}')
[ "$cursor" = "1 $column $row" ] || fail "the cursor is '$cursor' (shown, x, y), not '1 $column $row' after the text"
tm send-keys -t app -l "!"

within_seconds 10 reversed select || fail "the selected word is not in reverse video"
tm send-keys -t app -l "X"
within_seconds 10 pane_has "exit status 0" || fail "the script did not end with status 0"

[ "$failures" -eq 0 ] || exit 1
echo "editing_tmux: keys reach the focused entry, the cursor stands at the caret, the selection is reversed"
