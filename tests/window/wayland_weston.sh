#!/bin/sh
# The real app on Wayland: weston's X11 backend on a private Xvfb gives a compositor that CI can
# run (under its headless backend SDL 2.26 crashes in SDL_Init), with an output of
# 375 x 667 points at scale 2, on which its kiosk shell shows the app's window alone. The app
# finds Wayland (DISPLAY unset), shows its window there, and takes a click and a key forwarded by
# the compositor where the scaled output shows the button: it opens the alert, Return dismisses it.
# Usage: wayland_weston.sh PATH-TO-TavreliOS
set -u
program=$1
name=wayland_weston label=app
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb
start_weston kiosk-shell.so 375 667 2

cat >"$work/script" <<'SCRIPT'
expect alert "Alert" "You tapped Show alert." "OK" within 120
dump
expect no-alert within 120
SCRIPT
# The file is there before the loop below reads it.
: >"$work/out"
# In a sanitized build: SDL's Wayland backend, libdecor and Mesa's EGL keep memory at exit that
# their stacks (no frame pointers, unloaded modules) do not let a leak check tell from ours; the
# display's own leaks are checked on X11 and SDL's offscreen driver.
on_wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" -AppleLocale en_US \
    -SimulatorScript "$work/script" >"$work/out" 2>"$work/err" &
program_pid=$!

# The button's centre, 187,277 points, is at 374,554 of the output's pixels. Clicked until the app
# has drawn and the compositor hands the click on (the window takes a moment to appear, and many
# moments in a sanitized build on a busy machine).
for _ in $(seq $((patience * 10))); do
    grep -q '^alert title="Alert"' "$work/out" && break
    kill -0 "$program_pid" 2>/dev/null || fail "the app ended early: $(cat "$work/err")"
    xdotool mousemove --window "$output" 374 554 click 1 2>/dev/null
    sleep 0.2
done
grep -q '^alert title="Alert"' "$work/out" || fail "a click on the button opened no alert: $(cat "$work/err")"
for _ in $(seq $((patience * 10))); do
    kill -0 "$program_pid" 2>/dev/null || break
    xdotool key --window "$output" Return 2>/dev/null
    sleep 0.2
done
kill -0 "$program_pid" 2>/dev/null && fail "Return did not dismiss the alert: $(cat "$work/err")"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the app exited with status $status: $(cat "$work/err")"
grep -q 'window display' "$work/err" && fail "the window display said: $(cat "$work/err")"
finish "on Wayland at scale 2, a click opened the alert and Return dismissed it"
