#!/bin/sh
# The real app's window on a private Xvfb as a person reshapes it: resized with xdotool (the screen
# scaled to fit, centred), a click on the button where it is shown then still opens the alert;
# turned with Alt+Right, the page is laid out wide, a click finds the first entry where the turned
# screen shows it, and dump and screenshot say 667x375. Last, the X server goes away under the app,
# which ends with status 3 and one line on standard error.
# Usage: window_shape_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=window_shape_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# The resources set below must outlive the client that sets them.
xvfb_options="-noreset -screen 0 1600x1400x24"
start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

cat >"$work/script" <<SCRIPT
expect alert "Alert" "You tapped Show alert." "OK" within 60
# Tells the driver that the alert is up, so that its key reaches the alert.
dump
expect no-alert within 60
expect entry[0] "wide" within 60
dump
screenshot $work/wide.png
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null

# 700 x 500: the screen is scaled by 500/667 and centred, (700 - 375 * 500/667) / 2 = 209 pixels
# in; the button's centre, at 187,277 points, is at pixel 349,207. X gives the app the new size
# before the click that follows it.
xdotool windowsize --sync "$window" 700 500
xdotool mousemove --window "$window" 349 207 click 1
await "$program_pid" "the alert shown" has_lines 1 '^alert title="Alert"'
xdotool key --window "$window" Return
# Turned, the window keeps the scale: 667 x 375 points in 500 x 281 pixels; the first entry's
# centre, at 333,57 points, is at pixel 250,43.
xdotool key --window "$window" alt+Right
# sized WIDTHxHEIGHT: whether the app's window has that size.
sized() { window_shown && [ "$geometry" = "$1" ]; }
await "$program_pid" "the turned window of 500x281" sized 500x281
xdotool mousemove --window "$window" 250 43 click 1
xdotool type --window "$window" "wide"

wait_for_end "$patience" "the app did not end"
[ "$status" -eq 0 ] || fail "the app exited with status $status: $(cat "$work/err")"
grep -qx 'window 667x375' "$work/out" || fail "the turned screen's dump says $(grep '^window' "$work/out" | tail -n 1)"
size=$(png_size "$work/wide.png")
[ "$size" = "1334x750" ] || fail "the turned screen's screenshot is $size, expected 1334x750"
[ -n "${TAVREL_KEEP_SCREENSHOT:-}" ] && cp "$work/wide.png" "$TAVREL_KEEP_SCREENSHOT"
echo "ok: resized, a click on the button opened the alert; turned, 667x375 wide and the entry took a click"

# The scale the X settings ask for: GDK_SCALE, else the Xft.dpi resource over 96. The window has
# that many pixels a point, and a click lands where the scaled screen shows the button.
printf 'expect alert "Alert" "You tapped Show alert." "OK" within 60\n' >"$work/alert"
for setting in "GDK_SCALE=2 750x1334 374 554" "Xft.dpi:144 563x1001 281 416"; do
    set -- $setting
    case $1 in
    GDK_SCALE=*) environment=$1 ;;
    *)
        environment=TAVREL_NOTHING=1
        echo "Xft.dpi: ${1#Xft.dpi:}" | xrdb -merge -nocpp
        ;;
    esac
    env "$environment" "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/alert" \
        >"$work/out" 2>"$work/err" &
    program_pid=$!
    await "$program_pid" "with $1 a window of $2" sized "$2"
    xdotool mousemove --window "$window" "$3" "$4" click 1
    wait_for_end "$patience" "with $1 the click opened no alert"
    [ "$status" -eq 0 ] || fail "with $1 the click opened no alert (status $status): $(cat "$work/err")"
    echo "ok: with $1 the window is $2 and a click on the button opens the alert"
done
xrdb -remove

# The X server goes away under the app: while a script waits with a deadline, and while the app
# waits for nothing at all (no script, the clock fixed, so no timer is due).
for case in waiting idle; do
    [ -n "$xvfb_pid" ] || start_xvfb
    if [ "$case" = waiting ]; then
        printf 'expect label[0] "never" within 60\n' >"$work/waiting"
        set -- -SimulatorScript "$work/waiting"
    else
        set -- -SimulatorClock 10:00
    fi
    "$program" -SimulatorDisplay window "$@" >"$work/out" 2>"$work/err" &
    program_pid=$!
    wait_for_window
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_for_end "$patience" "$case: the app did not end once its X server went away"
    [ "$status" -eq 3 ] || fail "$case: without its X server the app exited with status $status: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "window display: the X server \"$DISPLAY\" went away; the app ends (status 3)" ] ||
        fail "$case: without its X server the app said: $(cat "$work/err")"
done
finish "the X server went away, waited on or idle, the app ended with status 3 and said so in one line"
