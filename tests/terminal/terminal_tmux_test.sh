#!/bin/sh
# Runs the terminal test app in a tmux server of its own, types at it and reads what the terminal
# shows, and checks that the terminal is given back on each way out. Every wait is bounded.
# Usage: terminal_tmux_test.sh TERMINAL_TEST_APP
set -u
app=$1
name=terminal_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"
events="$work/events"

shown=$events
received() { grep -qxF -- "$1" "$events" 2>/dev/null; }

expect_event() { within received "$1" || fail "the scene never received \"$1\""; }
launch() {
    : >"$events"
    tm send-keys -t app "clear; '$app' '$events' $*; echo \"exit status\" \$?" Enter
    within grep -q '^attached pid' "$events" || fail "the app did not start"
    expect_screen "Show alert"
}
app_pid() { sed -n 's/^attached pid //p' "$events"; }
expect_exit() {
    expect_screen "exit status $1"
    expect_gone "Show alert"
    expect_cooked "$2"
}
expect_ended() {
    expect_screen "terminal test app: ended normally"
    expect_gone "Show alert"
    expect_cooked "$1"
}
# A press, a drag and a release of mouse button 1 on cells (0-based), as xterm's normal
# encoding that the tmux terminal type declares.
mouse_byte() { printf "\\$(printf %o $(($1 + 32)))"; }
mouse() { tm send-keys -t app -l "$(printf '\033[M')$(mouse_byte "$1")$(mouse_byte $(($2 + 1)))$(mouse_byte $(($3 + 1)))"; }
# A press and a release of button 1 on a cell: at 100 x 40 the entry is on row 9, the button on
# row 18, both across column 49.
click() {
    mouse 0 "$1" "$2"
    mouse 3 "$1" "$2"
}

tmux_session 100 40 "env TERM=tmux-256color PS1='$ ' sh"
within shows '$' || fail "the shell did not start"

# Drawing, focus, typing, the slider, the button and its alert; then Ctrl+C.
launch
for text in "Value 0.00" "[First" "Show alert"; do
    expect_screen "$text"
done
within has_flags -icanon || fail "the terminal is not in raw mode while the app runs"
# The keyboard focus is the app's: the display sends Tab on as a key, and marks what the app
# says is focused (here the entry a click focused).
tm send-keys -t app Tab
expect_event "key Tab"
grep -q "^began" "$events" && fail "Tab touched a view"
click 49 9
expect_event "entry focused"
expect_screen "▸[First"
tm send-keys -t app -l "hé日"
# Text that comes together reaches the app in one piece.
expect_event "text hé日"
expect_screen "[hé日 "
tm send-keys -t app BSpace
expect_event "key BackSpace"
expect_screen "[hé "
# Modified keys arrive as key presses by their names, not as an Escape and characters typed.
tm send-keys -t app C-Left S-Right M-Left C-S-Right S-Home S-End PPage NPage C-Delete C-a C-v C-y
for name in ctrl+Left shift+Right alt+Left ctrl+shift+Right shift+Home shift+End Page_Up Page_Down \
    ctrl+Delete ctrl+a ctrl+v ctrl+y; do
    expect_event "key $name"
done
grep -q "^text [^hé日]" "$events" && fail "a key's sequence was typed as text"
expect_screen "[hé "
tm send-keys -t app Right Enter
expect_event "key Right"
expect_event "key Return"
click 49 18
expect_event "button tapped"
expect_screen "You tapped Show alert."
expect_screen "╭─"
expect_screen "╰─"
tm send-keys -t app Escape
expect_event "alert dismissed"
expect_gone "You tapped Show alert."
# The slider's track is on row 13 (the last row is the key line's), the screen from column 28:
# drag the thumb past the track's right end.
mouse 0 30 13
mouse 32 75 13
mouse 3 75 13
expect_event "slider 1.00"
expect_screen "Value 1.00"
tm resize-window -t app -x 60 -y 20
expect_screen "[hé "
tm resize-window -t app -x 100 -y 40
# Redrawn for the size: the label back in its column of 100 x 40.
within shows_line "^ \{30\}Value 1.00" || fail "the screen was not redrawn for 100 x 40"
# The scene is told of each new size (to lay the page out again); the key line is back.
told_of_sizes() { [ "$(grep -c "^metrics changed$" "$events")" -ge 3 ]; }
within told_of_sizes || fail "the scene was not told of each new size"
pane | tail -n 1 | grep -qF "Ctrl+C quit" || fail "no key line on the last row"
tm send-keys -t app C-c
expect_event "lifecycle Terminate"
expect_exit 0 "after Ctrl+C"
expect_screen "terminal test app: ended normally"
expect_screen "terminal test app: logged while attached"
printed_line() { pane | grep -qx "terminal test app: printed while attached"; }
within printed_line || fail "standard output written while attached is not a line of its own after the app"

# SIGTERM.
launch
kill -TERM "$(app_pid)"
expect_event "lifecycle Terminate"
expect_exit 0 "after SIGTERM"

# Ctrl+Z stops the app with the terminal given back; fg brings both back.
launch
tm send-keys -t app C-z
expect_event "lifecycle EnterBackground"
expect_screen "Stopped"
expect_cooked "while stopped"
tm send-keys -t app "fg" Enter
expect_event "lifecycle BecomeActive"
expect_screen "Show alert"
grep -x "lifecycle.*" "$events" | tr '\n' ' ' | grep -qF "ResignActive lifecycle EnterBackground lifecycle EnterForeground lifecycle BecomeActive" ||
    fail "Ctrl+Z and fg sent the lifecycle out of order"
tm send-keys -t app C-c
# The shell already reported the stop as the command's end; the app's own line tells this one.
expect_ended "after Ctrl+Z and fg"

# An unhandled error: the report is readable and the terminal cooked.
launch fail "'!'"
click 49 9
expect_event "entry focused"
tm send-keys -t app -l "!"
expect_exit 134 "after an unhandled error"
pane | grep -q '^Unhandled error: Platform::InvalidOperationError: RecordingScene: typing "!" fails on purpose$' ||
    fail "the unhandled-error report is not a line of its own"
pane | grep -q '^  #0 ' || fail "the report's stack trace is not readable"
within printed_line || fail "standard output held while attached was lost"

# exit() with the display still attached.
launch exit "'%'"
click 49 9
expect_event "entry focused"
tm send-keys -t app -l "%"
expect_exit 3 "after exit() while attached"
expect_screen "terminal test app: logged while attached"

# Where the display cannot open, the app says why and exits with status 2, the terminal untouched.
tm send-keys -t app "clear; '$app' '$events' </dev/null; echo \"exit status\" \$?" Enter
expect_screen "standard input and output to be a terminal"
expect_screen "exit status 2"
tm send-keys -t app "clear; TERM=dumb '$app' '$events'; echo \"exit status\" \$?" Enter
expect_screen "cannot draw on TERM=dumb"
expect_screen "exit status 2"
expect_cooked "after refusing to open"

finish "all terminal checks passed"
