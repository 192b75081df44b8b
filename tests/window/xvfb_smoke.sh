#!/bin/sh
# Opens the window on a private Xvfb and checks that it appears with the screen's size; that a
# click, a drag, typing and a key reach the scene; that the program ends on Escape; and that its
# screenshot has the same pixels as one taken on SDL's offscreen driver.
# Usage: xvfb_smoke.sh PATH-TO-window_smoke
set -u
program=$1
name=xvfb_smoke label=program
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb

"$program" "$work/x11.png" >"$work/out" 2>&1 &
program_pid=$!

wait_for_window

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" 100 200 click 1
xdotool mousemove --window "$window" 50 300 mousedown 1 mousemove --window "$window" 150 310 mouseup 1
xdotool type --window "$window" "ab"
# The program may close its window before the key's release arrives; xdotool then complains.
xdotool key --window "$window" Escape 2>/dev/null

wait_for_end "$patience" "the program did not end on Escape"
[ "$status" -eq 0 ] || fail "the program exited with status $status"
grep -q '^began 100,200$' "$work/out" || fail "the click did not arrive as a touch at 100,200"
grep -q '^ended 100,200$' "$work/out" || fail "the click did not end its touch"
grep -q '^moved 150,310$' "$work/out" || fail "the drag did not arrive as a moving touch"
grep -q '^text b$' "$work/out" || fail "typed text did not arrive"
# The program's line says that its screenshot is written; the last run's line is gone first (the
# new run's redirection empties the file only once it has started).
: >"$work/out"
SDL_VIDEODRIVER=offscreen "$program" "$work/offscreen.png" >"$work/out" 2>&1 &
program_pid=$!
await "$program_pid" "the program's line saying it was shown" has_lines 1 '^shown$'
end "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
[ -s "$work/offscreen.png" ] || fail "no screenshot on the offscreen driver"
cmp -s "$work/x11.png" "$work/offscreen.png" || fail "the screenshots on X11 and offscreen differ"
finish "window appeared as $geometry, click, drag, text and Escape arrived, screenshots alike"
