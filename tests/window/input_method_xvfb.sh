#!/bin/sh
# Korean typed through ibus (ibus-hangul) into the real app's window on a private Xvfb, with a
# private session bus and ibus-daemon of the test's own (no panel, an in-memory config, the hangul
# engine starting in Hangul mode, HOME and the XDG folders in the test's folder), for each way a
# person's session leads the app to ibus. Real key presses (xdotool): the key that ends a syllable
# (space, period, Tab) is applied after the syllable's commit, and a composition goes into the entry
# it was typed in when a click moves the focus or the window loses it, once only. Then ibus hangs,
# and is started again.
# Usage: input_method_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=input_method_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"
# ibus under load is slow to start; every wait still waits on what it does.
patience=120
memconf=/usr/libexec/ibus-memconf
engine=/usr/libexec/ibus-engine-hangul
[ -x "$memconf" ] && [ -x "$engine" ] || fail "ibus's memconf or the hangul engine is not installed (scripts/install-deps)"

start_xvfb
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=keyfile
mkdir -p "$HOME" "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf "[org/freedesktop/ibus/engine/hangul]\ninitial-input-mode='hangul'\n" \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
unset IBUS_ADDRESS SDL_IM_MODULE XMODIFIERS GTK_IM_MODULE QT_IM_MODULE

dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=4 4>"$work/bus-address" \
    >"$work/dbus.log" 2>&1 &
bus_pid=$!
end_at_exit "$bus_pid"
said_address() { [ -s "$work/bus-address" ]; }
await "$bus_pid" "the session bus saying its address" said_address
session_bus=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS="$session_bus"

ibus-daemon --panel disable --emoji-extension disable --config "$memconf" >"$work/ibus.log" 2>&1 &
ibus_pid=$!
end_at_exit "$ibus_pid"
shown="$work/ibus.log"
ibus_answers() { timeout 20 ibus address >/dev/null 2>&1 && timeout 20 ibus list-engine 2>/dev/null | grep -q hangul; }
await "$ibus_pid" "ibus-daemon answering with the hangul engine listed" ibus_answers
hangul_set() { timeout 20 ibus engine hangul 2>/dev/null; [ "$(timeout 20 ibus engine 2>/dev/null)" = hangul ]; }
await "$ibus_pid" "ibus's engine set to hangul" hangul_set
ibus_address=$(timeout 20 ibus address)
shown=""

# Each way to ibus: the environment the app gets.
cases="IBUS_ADDRESS-without-a-session-bus
SDL_IM_MODULE-and-the-address-file
XMODIFIERS-and-the-address-file"

syllables='expect entry[0] "한 한 안녕." within 120'
cat >"$work/script" <<SCRIPT
expect focus entry[0] within 120
dump
$syllables
dump
expect focus entry[1] within 120
expect entry[0] "한 한 안녕.한"
dump
expect entry[1] "아 한" within 120
expect focus entry[2]
dump
expect entry[2] "한" within 120
dump
expect entry[2] "한아 " within 120
expect entry[0] "한 한 안녕.한"
expect entry[1] "아 한"
SCRIPT

for case in $cases; do
    context=$case
    (
        case $case in
            IBUS_ADDRESS-*)
                # Nothing but the variable leads to ibus: no session bus, no address file.
                export IBUS_ADDRESS="$ibus_address" XDG_CONFIG_HOME="$work/elsewhere"
                unset DBUS_SESSION_BUS_ADDRESS
                ;;
            SDL_IM_MODULE-*) export SDL_IM_MODULE=ibus ;;
            XMODIFIERS-*) export XMODIFIERS=@im=ibus ;;
        esac
        exec "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script"
    ) >"$work/out" 2>&1 &
    program_pid=$!
    wait_for_window
    xdotool windowfocus --sync "$window" 2>/dev/null

    steps=0
    step key Tab
    step key --delay 40 g k s space g k s space d k s s u d period
    # A syllable being composed, then a click into the second entry.
    step key --delay 40 g k s mousemove --window "$window" 187 100 click 1
    # Typed there, and a Tab that ends the syllable composed after it.
    step key --delay 40 d k space g k s Tab
    # The window loses the focus while a syllable is composed, then has it back.
    step key --delay 40 g k s windowfocus --sync "$root"
    xdotool windowfocus --sync "$window" key --delay 40 d k space

    wait_for_end "$patience" "the app did not end once its script had seen every effect"
    [ "$status" -eq 0 ] || fail "the app exited with status $status"
done

# ibus hung while the app runs: the key it leaves unanswered, and every key after it, go to the app
# as they are once the wait is over, said in one line.
context=hung-ibus
printf 'expect focus entry[0] within 120\ndump\nexpect entry[0] "\355\225\234 " within 120\ndump\nexpect entry[0] "\355\225\234 ab" within 120\n' \
    >"$work/hung.script"
IBUS_ADDRESS="$ibus_address" "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/hung.script" \
    >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null
steps=0
step key Tab
step key --delay 40 g k s space
kill -STOP "$ibus_pid"
xdotool key --delay 40 a b
wait_for_end "$patience" "the app did not end once its script had seen the keys typed past the hung ibus"
kill -CONT "$ibus_pid"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "input method: ibus did not answer a key within 5 s; keys go to the app as they are" "$work/err" ||
    fail "the hung ibus was not said in one line: $(cat "$work/err")"

# ibus started again while the app runs (ibus restart): the app finds it at its new address.
context=restarted-ibus
printf 'expect focus entry[0] within 120\ndump\nexpect entry[0] "\355\225\234 " within 120\ndump\nexpect entry[0] "\355\225\234 \355\225\234 " within 120\n' \
    >"$work/restart.script"
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/restart.script" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null
steps=0
step key Tab
step key --delay 40 g k s space
end "$ibus_pid"
# Its number may be another process's by the end.
ended_at_exit=$(echo " $ended_at_exit " | sed "s/ $ibus_pid / /")
ibus-daemon --panel disable --emoji-extension disable --config "$memconf" >"$work/ibus.log" 2>&1 &
ibus_pid=$!
end_at_exit "$ibus_pid"
await "$ibus_pid" "ibus-daemon answering again" ibus_answers
await "$ibus_pid" "ibus's engine set to hangul again" hangul_set
[ "$(timeout 20 ibus address)" != "$ibus_address" ] || fail "ibus started again at the address it had"
xdotool key --delay 40 g k s space
wait_for_end "$patience" "the app did not end once its script had seen the syllable typed through ibus started again"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "input method: ibus went away" "$work/err" ||
    fail "ibus going away was not said in one line: $(cat "$work/err")"
context=""
finish "syllables ended by space, period and Tab, and compositions kept across a click and a focus loss, through each way to ibus; keys past a hung ibus, and ibus started again"
