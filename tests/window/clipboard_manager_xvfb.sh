#!/bin/sh
# The CLIPBOARD after the real app has ended, on a private Xvfb: text typed in an entry and copied
# there with real keys (xdotool: Ctrl+A, Ctrl+C) is kept by a clipboard manager when one runs
# (clipboard_manager, freedesktop's SAVE_TARGETS), whichever way the app ends, so that xclip still
# reads it, in UTF-8 and in Latin-1 (the manager reads them in one MULTIPLE request, with a target
# that is not offered); without a manager the app ends as before, saying nothing; a manager that
# refuses, or that never answers and holds it only for a bounded wait, is said in one line. Each
# ends with status 0.
# Usage: clipboard_manager_xvfb.sh PATH-TO-TavreliOS PATH-TO-clipboard_manager PATH-TO-close_window
set -u
program=$1 manager=$2 close_window=$3
name=clipboard_manager_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

text='Grüße ✓'
latin1=$(printf 'Gr\374\337e ?' | od -An -tx1 | tr -d ' \n')
# The script waits for the copy; where the app is ended from outside it then waits on.
cat >"$work/script" <<SCRIPT
type entry[0] "$text"
dump
expect clipboard "$text" within 30
SCRIPT
cp "$work/script" "$work/script.outside"
cat >>"$work/script.outside" <<'SCRIPT'
dump
expect clipboard "the app is ended before this" within 60
SCRIPT

# quit HOW: ends the app that way once its copy is made.
quit() {
    case $1 in
        script) ;;
        close) "$close_window" "$window" ;;
        *) kill -s "$1" "$program_pid" ;;
    esac
}
manager_said() { grep -qx "$1" "$work/manager.out"; }

# manager (keeps, refuses, silent or none), how the app is ended
while read -r kind how; do
    context="$kind manager, ended by $how"
    manager_pid=""
    if [ "$kind" != none ]; then
        "$manager" "$kind" >"$work/manager.out" 2>&1 &
        manager_pid=$!
        end_at_exit "$manager_pid"
        await "$manager_pid" "the manager owning CLIPBOARD_MANAGER" manager_said ready
    fi
    script=$work/script.outside
    [ "$how" = script ] && script=$work/script
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$script" >"$work/out" 2>"$work/err" &
    program_pid=$!
    wait_for_window
    dumped 1 "the page"
    xdotool windowfocus --sync "$window" 2>/dev/null
    # The app may end before the last key's release arrives; xdotool then complains.
    xdotool key --delay 30 ctrl+a ctrl+c 2>/dev/null
    [ "$how" = script ] || dumped 2 "the app seeing its copy"
    quit "$how"
    wait_for_end 40 "the app did not end"
    [ "$status" -eq 0 ] || fail "the app exited with status $status"
    said=$(grep -c 'clipboard manager' "$work/err")
    case $kind in
        keeps)
            [ "$said" -eq 0 ] || fail "the app said something of the manager that kept its text"
            grep -q "^kept " "$work/manager.out" || fail "the manager kept nothing"
            manager_said "pairs given back: UTF8_STRING KEPT_UTF8_STRING image/png None STRING KEPT_STRING" ||
                fail "MULTIPLE did not give back the pairs converted, the image's with no property"
            kept=$(timeout 10 xclip -selection clipboard -o 2>&1)
            [ "$kept" = "$text" ] || fail "after the app the CLIPBOARD gave '$kept', not '$text'"
            kept=$(timeout 10 xclip -selection clipboard -t STRING -o 2>/dev/null | od -An -tx1 | tr -d ' \n')
            [ "$kept" = "$latin1" ] || fail "after the app the CLIPBOARD as STRING gave $kept, not $latin1"
            ;;
        silent | refuses)
            [ "$said" -eq 1 ] || fail "the app said $said lines of the manager that $kind, not one"
            ;;
        none)
            [ "$said" -eq 0 ] || fail "the app spoke of a clipboard manager where none runs"
            kept=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
            [ -z "$kept" ] || fail "with no manager the CLIPBOARD still gave '$kept' after the app"
            ;;
    esac
    [ -n "$manager_pid" ] && end "$manager_pid"
done <<'CASES'
keeps script
keeps close
keeps TERM
none INT
silent close
refuses script
CASES
context=""
finish "the copy kept by a clipboard manager after each way out; with none, a refusing or a silent one the app ends too"
