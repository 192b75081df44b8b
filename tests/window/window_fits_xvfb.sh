#!/bin/sh
# The window's first size on a screen smaller than the page at the output's scale: with GDK_SCALE=2
# on a 1600x1200 screen the 750x1334 window would not fit, so it opens within the screen, smaller
# with the page's aspect, and a click lands where the scaled page shows the button.
# Usage: window_fits_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=window_fits_xvfb label=app
xvfb_options="-screen 0 1600x1200x24"
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
printf 'expect alert "Alert" "You tapped Show alert." "OK" within 30\n' >"$work/script"
GDK_SCALE=2 "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" \
    >"$work/out" 2>&1 &
program_pid=$!

# The window once it shows at its first size (it may be made at another and resized).
for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name '^TavreliOS$' 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
        set -- $(xwininfo -id "$window" 2>/dev/null |
            awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2}
                 END {print x+0, y+0, w+0, h+0}')
        [ "$4" -gt 667 ] && [ "$4" -le 1200 ] && [ "$2" -ge 0 ] && [ $(($2 + $4)) -le 1200 ] && break
    fi
    kill -0 "$program_pid" 2>/dev/null || fail "the app ended before its window fitted the screen"
    sleep 0.05
done
x=$1 y=$2 width=$3 height=$4
[ "$height" -le 1200 ] && [ $((y + height)) -le 1200 ] && [ "$y" -ge 0 ] ||
    fail "the window ${width}x${height} at $x,$y does not fit the 1200 pixels high screen"
[ "$x" -ge 0 ] && [ $((x + width)) -le 1600 ] || fail "the window ${width}x${height} at $x,$y is wider than the screen"
# 375:667, to a pixel of rounding.
[ $((width * 667 - height * 375)) -le 667 ] && [ $((height * 375 - width * 667)) -le 667 ] ||
    fail "the window ${width}x${height} does not have the page's aspect 375:667"

# The button's centre, at 187,277 points, where the window shows it.
xdotool mousemove --window "$window" $((187 * height / 667)) $((277 * height / 667)) click 1
wait_for_end 40 "the click on the scaled button opened no alert"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "with GDK_SCALE=2 the window is ${width}x${height} within the 1600x1200 screen"
