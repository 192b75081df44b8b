#!/bin/sh
# Runs TavreliOS itself on the terminal display in a tmux server of its own: at three terminal sizes,
# chosen by -SimulatorDisplay and by default, operated with the keyboard and ended by Ctrl+C and by
# SIGTERM; then driven by automation scripts. It reads the pane as a person would and checks that
# the terminal is given back each time. Every wait is bounded.
# Usage: app_tmux.sh TAVRELIOS
set -u
app=$1
name=app_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

# The app through a launcher that records its pid: exec keeps the pid, the shell keeps the status.
cat >"$work/run" <<EOF
#!/bin/sh
echo \$\$ >"$work/pid"
exec "$app" "\$@"
EOF
chmod +x "$work/run"

# A shell in a tmux server of its own of the given size, with no graphical display to find.
start_shell() {
    context="$1x$2"
    tmux_session "$1" "$2" "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PS1='$ ' sh"
    within shows '$' || fail "the shell did not start"
}
launch() {
    rm -f "$work/pid"
    tm send-keys -t app "clear; '$work/run' $*; echo \"exit status\" \$?" Enter
}
expect_exit() {
    expect_screen "exit status $1"
    expect_gone "Show alert"
    expect_cooked "$2"
}
expect_page() {
    for text in First Second Third 0.00 "Show alert"; do
        expect_screen "$text"
    done
    within has_flags -icanon -echo || fail "the terminal is not raw while the app runs"
}

# The page, used from the keyboard: the focus moves with Tab, in the order of the page.
use_page() {
    expect_page
    tm send-keys -t app Tab
    expect_line "▸.*First"
    tm send-keys -t app -l "hello"
    expect_screen "hello"
    expect_gone "First"
    tm send-keys -t app Tab Tab Tab
    expect_line "▸.*─"
    tm send-keys -t app PPage PPage PPage Right
    expect_screen "0.31"
    expect_gone "0.00"
    tm send-keys -t app Tab Enter
    expect_screen "You tapped Show alert."
    expect_line "▸.*OK"
    tm send-keys -t app Enter
    expect_gone "You tapped Show alert."
    # The focus is back on the button, which a space presses.
    expect_line "▸.*Show alert"
    tm send-keys -t app Space
    expect_screen "You tapped Show alert."
    tm send-keys -t app Escape
    expect_gone "You tapped Show alert."
}

start_shell 80 24
launch
use_page
tm send-keys -t app C-c
expect_exit 0 "after Ctrl+C"
# No -SimulatorDisplay and no graphical display: the terminal is the default, said in one line.
launch
use_page
tm send-keys -t app C-c
expect_exit 0 "after Ctrl+C, the default display"
expect_line "^Simulator: .*; using the terminal display$"

for dimensions in "100 40" "120 50"; do
    start_shell $dimensions
    launch -SimulatorDisplay terminal
    use_page
    tm send-keys -t app C-c
    expect_exit 0 "after Ctrl+C"
done

launch -SimulatorDisplay terminal
expect_page
within test -s "$work/pid" || fail "the launcher did not record the app's pid"
kill -TERM "$(cat "$work/pid")"
expect_exit 0 "after SIGTERM"

# Scripts: the whole stream the app writes to the pane is recorded. A dump is written only after
# the screen was given back, as lines of its own; the last frame drawn, replayed into a window of
# the same size, shows what the script did.
recorded="$work/recorded"
run_script() {
    printf "$1" >"$work/script"
    : >"$recorded"
    tm pipe-pane -t app -o "cat >>'$recorded'"
    launch -SimulatorDisplay terminal -SimulatorScript "'$work/script'"
    expect_screen "exit status $2"
    expect_cooked "after a script"
    # tmux hands the pane's output to the recorder in its own time: what it holds when the piping
    # stops is lost.
    within grep -q "exit status $2" "$recorded" || fail "the recording of the pane is incomplete"
    tm pipe-pane -t app
}
after_screen() { perl -0777 -ne 'print $1 if /.*\e\[\?1049l(.*)/s' "$recorded"; }
# The last frame: up to the screen blanked before it is given back.
last_frame() { perl -0777 -ne 'print $1 if /(.*)\e\[H\e\[J.*?\e\[\?1049l/s' "$recorded" >"$work/frame"; }
replay_last_frame() {
    last_frame
    tm new-window -d -n replay "cat '$work/frame'; exec sleep 600"
    pane_target=replay
}
end_replay() {
    tm kill-window -t replay
    pane_target=app
}
expect_dumped() {
    for line in "$@"; do
        pane | grep -qxF -- "$line" || fail "the dump line \"$line\" is not a line of its own after the app"
    done
    after_screen | grep -qF "window 375x667" || fail "the dump was not written after the screen was given back"
    last_frame
    ! grep -qF "window 375x667" "$work/frame" || fail "the dump was written while the app had the screen"
}

start_shell 100 40
run_script 'type entry[0] "hello"\nslide slider[0] 0.3\nexpect label[0] "0.30"\ntap button[0]\nexpect alert "Alert" "You tapped Show alert." "OK"\ndump\n' 0
expect_dumped 'window 375x667' '  entry[0] text="hello" placeholder="First"' '  label[0] text="0.30"' \
    '  slider[0] value=0.3 min=0 max=1' 'alert title="Alert" message="You tapped Show alert." cancel="OK"'
replay_last_frame
for text in hello Second Third 0.30 "You tapped Show alert." OK; do
    expect_screen "$text"
done
end_replay

run_script 'type entry[1] "world"\nslide slider[0] 0.75\ntap button[0]\ndismiss\nexpect no-alert\nexpect entry[1] "world"\ndump\n' 0
expect_dumped '  entry[1] text="world" placeholder="Second"' '  label[0] text="0.75"' '  button[0] text="Show alert"'
pane | grep -q '^alert ' && fail "the dump shows an alert after dismiss"
replay_last_frame
for text in First world 0.75 "Show alert"; do
    expect_screen "$text"
done
expect_gone "You tapped"
end_replay

# A failing command: status 1, and its line readable once the screen is given back.
run_script 'slide slider[0] 0.5\nexpect label[0] "9.99"\n' 1
expect_line ':2: expected label\[0\] "9.99", got "0.50"$'

# An unhandled error with the screen taken, honestly had: the memory runs out while a script types
# ever more text. The report is readable once the screen is given back, and the terminal cooked.
if (ulimit -v 120000 && "$app" --help >/dev/null 2>&1); then
    line="type entry[0] \"$(head -c 60000 /dev/zero | tr '\0' x)\""
    i=0
    while [ $i -lt 200 ]; do
        echo "$line"
        i=$((i + 1))
    done >"$work/typing"
    rm -f "$work/pid"
    tm send-keys -t app "clear; (ulimit -v 120000; exec '$work/run' -SimulatorDisplay terminal -SimulatorScript '$work/typing'); echo \"exit status\" \$?" Enter
    within_seconds 60 shows "exit status 134" || fail "the app did not abort on running out of memory"
    expect_cooked "after an unhandled error"
    pane | grep -q '^Unhandled error: std::bad_alloc' || fail "the unhandled-error report is not a line of its own"
    pane | grep -q '^  #0 ' || fail "the report's stack trace is not readable"
    test -s "$work/pid" || fail "the abort was not the app's own"
else
    echo "note: this build cannot run under a memory limit (sanitizers reserve address space);" \
        "the unhandled-error check is left to terminal_tmux"
fi

# The status bar's clock in the locale's hour cycle, fixed by -SimulatorClock.
clock_shows() { pane | head -n 1 | grep -q "^ *$1 *\$"; }
start_shell 80 24
for case in "de_DE 21:41" "en_US 9:41" "fi_FI 21.41"; do
    set -- $case
    launch -SimulatorDisplay terminal -AppleLocale "$1" -SimulatorClock 21:41
    expect_page
    within clock_shows "$2" || fail "under $1 the clock does not show $2"
    tm send-keys -t app C-c
    expect_exit 0 "after Ctrl+C"
done

# Launched on a terminal too small for the page, which says the size it needs, and grown: the
# page is laid out again for the new size, the same
# picture as a launch at that size (the clock's line aside, which may tick in between).
page_lines() { pane | sed 1d; }
start_shell 80 24
launch -SimulatorDisplay terminal
expect_page
# The first frame is drawn from the top down: with the key line on the last row it is whole.
expect_screen "Ctrl+C quit"
page_lines >"$work/fresh"
tm send-keys -t app C-c
expect_exit 0 "after Ctrl+C"
start_shell 12 5
launch -SimulatorDisplay terminal
expect_screen "Too small: needs"
tm resize-window -t app -x 80 -y 24
expect_page
same_as_fresh() { page_lines | cmp -s - "$work/fresh"; }
within same_as_fresh || fail "grown from 12 x 5 to 80 x 24, the page is not as a launch at 80 x 24 lays it out"
# The keys on the last row, where there is room.
pane | tail -n 1 | grep -qF "Tab next · Enter press · Esc close · Ctrl+C quit" || fail "no key line on the last row"
tm resize-window -t app -x 80 -y 11
expect_gone "Ctrl+C quit"
expect_screen "Show alert"
tm resize-window -t app -x 80 -y 24
expect_screen "Ctrl+C quit"
# Focus and caret on the same control: the marker on the entry's line and the terminal's cursor
# (which stands at the caret) shown on that line; Tab on to the slider takes both away from the
# entry.
tm send-keys -t app Tab Tab
tm send-keys -t app -l "hi"
expect_line "▸.*\[hi "
cursor() { tm display-message -p -t app '#{cursor_flag} #{cursor_y}'; }
marked_row() { pane | grep -n "▸" | head -n 1 | cut -d: -f1; }
caret_on_marked_row() { [ "$(cursor)" = "1 $(($(marked_row) - 1))" ]; }
within caret_on_marked_row || fail "the cursor ($(cursor)) is not on the focused entry's row"
# The cursor follows the focus on, for a screen reader in the terminal: on the slider's row, at its
# thumb (at 0, the track's start); on the button, at its caption's first letter; on the alert, at
# its button's.
cursor_at() { tm display-message -p -t app '#{cursor_flag} #{cursor_x} #{cursor_y}'; }
# The character under the shown cursor, and the rest of its line from there.
under_cursor() {
    set -- $(cursor_at)
    [ "$1" = 1 ] || return 1
    pane | sed -n "$(($3 + 1))p" | python3 -c "import sys; print(sys.stdin.read()[$2:].rstrip())"
}
tm send-keys -t app Tab Tab
expect_line "▸.*─"
on_thumb() { under_cursor | grep -qE '^●─'; }
within on_thumb || fail "the cursor ($(cursor_at)) is not at the focused slider's thumb"
expect_line "^ *\[hi *\]"
tm send-keys -t app Tab
expect_line "▸.*Show alert"
on_caption() { under_cursor | grep -qx "Show alert"; }
within on_caption || fail "the cursor ($(cursor_at)) is not at the focused button's first letter"
tm send-keys -t app Enter
expect_screen "You tapped Show alert."
on_ok() { under_cursor | grep -qE "^OK"; }
within on_ok || fail "the cursor ($(cursor_at)) is not at the alert's button"
tm send-keys -t app Escape
expect_gone "You tapped Show alert."
within on_caption || fail "the cursor ($(cursor_at)) did not come back to the button with the focus"
tm send-keys -t app C-c
expect_exit 0 "after Ctrl+C"

finish "all app terminal checks passed"
