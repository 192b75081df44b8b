#!/bin/sh
# Hostile conditions for the real app on the terminal display, in tmux servers of its own: stopped
# and continued behind its back, hung up without a SIGHUP, on a terminal of five rows, escape
# sequences typed into its fields, a paste of 20,000 wide characters. Each case ends with the
# documented status, the terminal given back cooked, and nothing of the text reaching it raw.
# Usage: hostile_tmux.sh TAVRELIOS
set -u
app=$1
name=hostile_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

start_shell() {
    context=$case
    tmux_session "$1" "$2" "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PS1='$ ' $3"
    within shows '$' || fail "the shell did not start"
}
# run SCRIPT [WRAPPER]: the app on the script, its pid in $work/pid and status in $work/status.
run() {
    printf '%s\n' "$1" >"$work/script"
    rm -f "$work/pid" "$work/status" "$work/err"
    tm send-keys -t app "clear; ${2:-} sh -c 'echo \$\$ >$work/pid; exec $app -SimulatorDisplay terminal -SimulatorScript $work/script 2>$work/err'; echo \$? >$work/status" Enter
    within test -s "$work/pid" || fail "the app did not start"
    pid=$(cat "$work/pid")
}
status_is() {
    within test -s "$work/status" || { fail "the app did not end"; return; }
    [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), expected $1"
    expect_cooked "at the end"
}

# Stopped and continued behind its back (kill -STOP / -CONT, as a debugger or a job-control shell
# does): the shell took the terminal back meanwhile; once in the foreground again the app restores
# raw mode, repaints, and takes keys: the slider moved by the keyboard satisfies the script.
case=stopped
start_shell 80 24 "bash --norc --noprofile"
printf '%s\n' 'expect label[0] "0.50" within 120' >"$work/script"
rm -f "$work/pid" "$work/status"
tm send-keys -t app "clear; sh -c 'echo \$\$ >$work/pid; $app -SimulatorDisplay terminal -SimulatorScript $work/script 2>$work/err; echo \$? >$work/status'" Enter
within shows "Show alert" || fail "the page was not shown"
# The whole job (the app and the shell that records its status), as the shell's job control sees it.
group=$(ps -o pgid= -p "$(cat "$work/pid")" | tr -d ' ')
env kill -STOP -- "-$group"
within shows "Stopped" || fail "the shell did not see the stop"
tm send-keys -t app "clear" Enter
within shows_no "Show alert" || fail "the shell did not take the terminal back"
# Continued in the background, the app is stopped again as it takes the terminal back (SIGTTOU);
# the shell is asked to bring the job back only once it has told of that stop, or it may take the
# stale stop for a new one and keep the terminal.
app_pid=$(ps -o pid= --ppid "$(cat "$work/pid")" | tr -d ' ')
stopped_again() { [ "$(sed 's/.*) //; s/ .*//' "/proc/$app_pid/stat" 2>/dev/null)" = T ]; }
env kill -CONT -- "-$group"
within stopped_again || fail "continued in the background, the app was not stopped when it took the terminal"
tm send-keys -t app Enter
within shows "Stopped" || fail "the shell did not tell of the second stop"
tm send-keys -t app "fg" Enter
within shows "Show alert" || fail "the page was not drawn again after the continue"
within has_flags -icanon -echo || fail "raw mode was not restored after the continue"
tm send-keys -t app Tab Tab Tab Tab PPage PPage PPage PPage PPage
within test -s "$work/status" || fail "the keys after the continue did not reach the app"
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected 0"
[ $failures -eq 0 ] && echo "ok: $case"

# Hung up without a SIGHUP reaching the app (it is in a session of its own): the terminal's
# hang-up ends it with status 0, where it used to spin at full speed.
case=hang-up
start_shell 80 24 sh
printf '%s\n' 'expect label[0] "never" within 600' >"$work/script"
rm -f "$work/pid" "$work/status"
tm send-keys -t app "clear; setsid sh -c 'trap \"\" HUP; echo \$\$ >$work/pid; $app -SimulatorDisplay terminal -SimulatorScript $work/script 2>$work/err; echo \$? >$work/status'" Enter
within shows "Show alert" || fail "the page was not shown"
tm kill-server 2>/dev/null
socket=""
if ! within test -s "$work/status"; then
    fail "the app did not end on the hang-up"
    # Nothing is left running (it would spin): the app, then the shell that waits for it.
    wrapper=$(cat "$work/pid")
    kill -KILL $(ps -o pid= --ppid "$wrapper") "$wrapper" 2>/dev/null
fi
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/status" 2>/dev/null), expected 0"
before=$failures

# Five rows, too few for the page: the terminal says so, and the page is laid out as on the smallest
# terminal that holds it, so that a script's tap still reaches the button.
case=five-rows
start_shell 80 5 sh
run 'tap button[0]
expect alert "Alert" "You tapped Show alert." "OK"'
status_is 0
[ $failures -eq "$before" ] && echo "ok: hang-up" && echo "ok: $case"
before=$failures

# Escape sequences typed into a field, then dumped and failed on: the terminal's title stays, and
# what reaches the pane is the text without its controls, which a one-line field drops.
case=injection
start_shell 100 30 sh
title=$(tm display-message -p -t app '#{pane_title}')
run 'type entry[0] "\e]0;INJECTED\u{7}\e[2J\e]52;c;aGVsbG8=\u{7}"
dump
expect entry[0] "x"'
status_is 1
[ "$(tm display-message -p -t app '#{pane_title}')" = "$title" ] || fail "the pane's title changed"
pane | grep -qF 'entry[0] text="]0;INJECTED[2J]52;c;aGVsbG8="' || fail "the dump is not the text without its controls"
grep -qF 'got "]0;INJECTED[2J]52;c;aGVsbG8="' "$work/err" || fail "the failed line is not the text without its controls"
[ $failures -eq "$before" ] && echo "ok: $case"
before=$failures

# 20,000 wide characters pasted into the focused field arrive whole.
case=paste
python3 -c 'print("\u4e2d" * 20000, end="")' >"$work/paste" 2>/dev/null ||
    awk 'BEGIN { for (i = 0; i < 20000; ++i) printf "\344\270\255" }' >"$work/paste"
run "expect entry[0] \"$(cat "$work/paste")\" within 120"
within shows "Show alert" || fail "the page was not shown"
tm send-keys -t app Tab
tm load-buffer -b paste "$work/paste"
tm paste-buffer -b paste -t app
status_is 0
[ $failures -eq "$before" ] && echo "ok: $case"
before=$failures

# A mouse report that comes in two pieces 300 ms apart (as over a slow link) is one click on the
# focused entry: none of the report is typed into it, and what is typed next is all it holds.
case=split-report
start_shell 100 30 sh
run 'expect entry[0] "ok" within 20'
within shows "Show alert" || fail "the page was not shown"
tm send-keys -t app Tab
line=$(pane | sed "s/▸/ /" | grep -n "\[First" | head -n 1)
row=${line%%:*}
column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "[First") + 3 }')
tm send-keys -t app -l "$(printf '\033[<0;%d' "$column")"
sleep 0.3
tm send-keys -t app -l "$(printf ';%dM\033[<0;%d;%dm' "$row" "$column" "$row")"
tm send-keys -t app -l "ok"
status_is 0
[ $failures -eq "$before" ] && echo "ok: $case"
before=$failures

# Quit after the terminal grew under the alert: the shell's screen comes back as it was, with
# nothing of the app's on it.
case=quit-after-resize
start_shell 80 24 sh
tm send-keys -t app "clear; echo before; $app -SimulatorDisplay terminal; echo after" Enter
within shows "Show alert" || fail "the page was not shown"
tm send-keys -t app Tab Tab Tab Tab Tab Enter
within shows "You tapped Show alert." || fail "the alert was not shown"
tm resize-window -t app -x 120 -y 40
tm send-keys -t app C-c
within shows "after" || fail "the app did not end"
within has_flags icanon echo || fail "the terminal was not given back cooked"
[ "$(pane | grep . | tr '\n' '|')" = 'before|after|$|' ] || fail "the shell's screen holds more than its own lines"
[ $failures -eq "$before" ] && echo "ok: $case"

finish "all hostile terminal checks passed"
