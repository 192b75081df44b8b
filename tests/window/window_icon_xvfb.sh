#!/bin/sh
# The window's icon as task bars read it: the real app's window on a private Xvfb, its _NET_WM_ICON
# read with xprop, is the program's hicolor icon pixel for pixel (the PNG that packaging installs,
# decoded by png_argb.py, not by the app's libpng).
# Usage: window_icon_xvfb.sh PATH-TO-TavreliOS ICON.png
set -u
program=$1
icon=$2
name=window_icon_xvfb label=app
. "$(dirname "$0")/xvfb.sh"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
/usr/bin/python3 "$(dirname "$0")/png_argb.py" "$icon" >"$work/expected" || fail "the icon $icon does not decode"

printf 'expect entry[0] "never typed" within 60\n' >"$work/script"
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for_window
# Read whole: xprop reads at most 250,000 bytes of a property by default.
xprop -len 1048576 -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon" 2>&1 ||
    fail "xprop could not read the window: $(cat "$work/icon")"
if ! cmp -s "$work/expected" "$work/icon"; then
    fail "_NET_WM_ICON is not the hicolor icon: $(cut -c1-120 "$work/icon")..."
fi
end "$program_pid"
program_pid=""
echo "$name: the window's _NET_WM_ICON is $icon"
