#!/bin/sh
# Every way out of the running program, headless and on the terminal display, inside a tmux server
# of its own: the exit status design.md gives, the report on standard error, no file left in fresh
# TMPDIR and XDG_DATA_HOME folders, and the terminal given back cooked (icanon, echo). Each wait is
# bounded. Usage: ways_out_test.sh TAVRELIOS TEST_DELEGATE_APP
set -u
program=$1
raising="$2 RaisingDelegate"
name=ways_out keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"

show_state() {
    echo "--- the pane:"
    pane | sed '/^$/d'
    echo "--- standard error:"
    cat "$work/err" 2>/dev/null
    echo "---"
}
# Whether the process catches the signal, i.e. hands it to the platform instead of dying of it.
catches() {
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
    [ -n "$mask" ] && [ $(((0x$mask >> ($2 - 1)) & 1)) -eq 1 ]
}
ready() {
    [ -s "$work/pid" ] || return 1
    pid=$(cat "$work/pid")
    catches "$pid" "$1" && { [ "$display" != terminal ] || shows "Show alert"; }
}
empty() { [ -z "$(ls -A "$1")" ]; }

# One way out a line: name, program, script (commands split by ";", "-" for none), signal (0 for
# none), exit status as the shell reports it, a line standard error must hold ("-": it is empty).
cases="ends|$program|slide slider[0] 0.5;expect label[0] \"0.50\"|0|0|-
interrupt|$program|-|2|0|-
terminate|$program|-|15|0|-
hangup|$program|-|1|0|-
unhandled-error|$raising|resign|0|134|Unhandled error: Platform::InvalidOperationError: RaisingDelegate: resigning fails on purpose
failed-expect|$program|expect label[0] \"9.99\"|0|1|TavreliOS: $work/s:1: expected label[0] \"9.99\", got \"0.00\""

tmux_session 100 40 "env TERM=tmux-256color PS1='$ ' sh"
context="the shell"
within shows '$' || fail "the shell did not start"

for display in headless terminal; do
    while IFS='|' read -r case app script signal expected errline <&3; do
        context="$case on $display"
        before=$failures
        rm -rf "$work/tmp" "$work/data" "$work/pid" "$work/status" "$work/err"
        mkdir "$work/tmp" "$work/data"
        arguments="-AppleLocale en_US -SimulatorDisplay $display"
        if [ "$script" != - ]; then
            echo "$script" | tr ';' '\n' >"$work/s"
            arguments="$arguments -SimulatorScript $work/s"
        fi
        tm send-keys -t app "clear; sh -c 'echo \$\$ >$work/pid; exec env TMPDIR=$work/tmp XDG_DATA_HOME=$work/data $app $arguments 2>$work/err'; echo \$? >$work/status" Enter
        if [ "$signal" -ne 0 ]; then
            if within ready "$signal"; then
                kill -s "$signal" "$pid"
            else
                fail "the program never became ready for signal $signal"
            fi
        fi
        if ! within test -s "$work/status"; then
            fail "the program did not end"
            [ -s "$work/pid" ] && kill -s KILL "$(cat "$work/pid")"
            within test -s "$work/status"
            continue
        fi
        status=$(cat "$work/status")
        [ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
        if [ "$errline" != - ]; then
            grep -qxF -- "$errline" "$work/err" || fail "standard error lacks the line: $errline"
        elif [ -s "$work/err" ]; then
            fail "standard error is not empty"
        fi
        empty "$work/tmp" || fail "left in TMPDIR: $(ls -A "$work/tmp")"
        empty "$work/data" || fail "left in XDG_DATA_HOME: $(ls -A "$work/data")"
        expect_cooked "at the end"
        [ $failures -eq "$before" ] && echo "ok: $case on $display: status $status"
    done 3<<EOF
$cases
EOF
done

finish "all ways out passed"
