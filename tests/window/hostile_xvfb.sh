#!/bin/sh
# Hostile input to the real app in its window on a private Xvfb, given as a person (xdotool, xclip)
# or the system would give it: a zero-width character typed, a megabyte pasted, the window resized
# to the largest size X allows, too few file descriptors, no session bus to be found. Each case
# ends with status 0 and the app's own script seeing the effect; no process of the app's outlives it.
# Usage: hostile_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=hostile_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# Where the page puts its views, in window pixels: the three entries' centres and the button's.
entry_x=187
entry_y0=58 entry_y1=106 entry_y2=154
button_x=187 button_y=277

start_xvfb
runtime="$work/runtime"
mkdir -p "$runtime"
# No session bus at all, and none may be started: children of the app would carry this mark.
mark="TAVREL_HOSTILE_XVFB=$$"

# launch CASE SCRIPT [PREFIX...]: starts the app on the script, waits for its window.
launch() {
    case=$1
    printf '%b' "$2" >"$work/$case.script"
    shift 2
    env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" "$mark" "$@" "$program" -AppleLocale en_US \
        -SimulatorDisplay window -SimulatorScript "$work/$case.script" >"$work/out" 2>"$work/err" &
    program_pid=$!
    wait_for_window
    xdotool windowfocus --sync "$window" 2>/dev/null
}
# ended CASE [SECONDS]: the app ended by itself with status 0 (within $patience seconds, or as many
# as given), and left no process behind.
ended() {
    wait_for_end "${2:-$patience}" "$1: the app did not end"
    [ "$status" -eq 0 ] || fail "$1: the app exited with status $status: $(cat "$work/err")"
    left=$(grep -l -a -F "$mark" /proc/[0-9]*/environ 2>/dev/null | grep -v "^/proc/$$/")
    [ -z "$left" ] || fail "$1: left behind: $(for f in $left; do cat "${f%environ}cmdline" | tr '\0' ' '; echo; done)"
    echo "ok: $1"
}
click_entry() { xdotool mousemove --window "$window" $entry_x "$1" click 1; }

# A zero-width space typed into a field (it renders to nothing, which aborted the app).
launch zero-width 'expect entry[0] "\\u{200b}" within 60\nscreenshot '"$work"'/zero-width.png\nexpect no-alert within 0.3\n'
# xdotool types a character of no key by mapping a spare key to it for a moment; a slow app (a
# sanitizer build) may read the key after the mapping is gone, so it types again until the app
# has seen the character and ended.
typed_until_ended() {
    click_entry $entry_y0
    xdotool type --delay 100 --window "$window" "$(printf '\342\200\213')"
    for _ in $(seq 40); do
        kill -0 "$program_pid" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}
for _ in $(seq 10); do
    typed_until_ended && break
done
ended zero-width

# A megabyte pasted from the clipboard (a render of its whole width aborted the app); then a word
# typed into another field tells the script that the paste is in.
head -c 1000000 /dev/zero | tr '\0' p >"$work/megabyte"
# In the foreground (-quiet), so that it is the process started here.
xclip -quiet -selection clipboard "$work/megabyte" 2>/dev/null &
xclip_pid=$!
end_at_exit "$xclip_pid"
# xclip owns the clipboard only once it has read all of it: a paste before that gets nothing.
offered() { [ "$(xclip -selection clipboard -o 2>/dev/null | wc -c)" -eq 1000000 ]; }
await "$xclip_pid" "xclip offering the megabyte" offered
launch paste 'expect entry[0] "go" within 600\nscreenshot '"$work"'/paste.png\ndump\nexpect no-alert within 0.3\n'
click_entry $entry_y1
xdotool key --window "$window" ctrl+v
click_entry $entry_y0
xdotool type --window "$window" "go"
# Each key redraws a field of a megabyte: in a sanitized build on a busy machine, minutes.
ended paste 600
end "$xclip_pid"
wait "$xclip_pid" 2>/dev/null
length=$(sed -n 's/^  entry\[1\] text="\(p*\)".*/\1/p' "$work/out" | tr -d '\n' | wc -c)
[ "$length" -eq 1000000 ] || fail "paste: the field holds $length characters, not the 1000000 pasted"

# The window resized to the largest size X allows (no window surface of that size can be had); it
# is given its size back once the app has said so, which it does when it draws at that size.
launch resize 'expect entry[2] "big" within 60\nscreenshot '"$work"'/resize.png\nexpect no-alert within 0.3\n'
xdotool windowsize "$window" 32767 32767 2>/dev/null
said_too_large() { grep -q 'is too large to draw into' "$work/err"; }
await "$program_pid" "the app's word that the window is too large" said_too_large
xdotool windowsize "$window" 375 667 2>/dev/null
click_entry $entry_y2
xdotool type --window "$window" "big"
ended resize
[ "$(grep -c 'is too large to draw into' "$work/err")" -eq 1 ] ||
    fail "resize: the window too large to draw into was not said once: $(cat "$work/err")"

# Too few file descriptors for a font file each size (opening the alert's fonts aborted the app at
# 11): none inherited, 11 in all. The button is clicked once the window is seen (a script that
# tapped it itself could end before anyone looked).
launch descriptors 'expect alert "Alert" "You tapped Show alert." "OK" within 60\nscreenshot '"$work"'/alert.png\ndismiss\nexpect no-alert within 0.3\n' sh -c 'exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 11; exec "$0" "$@"'
xdotool mousemove --window "$window" $button_x $button_y click 1
ended descriptors

for shot in zero-width paste resize alert; do
    head -c 8 "$work/$shot.png" | grep -q PNG || fail "$shot: no screenshot"
done
finish "every case ended with status 0 and left nothing behind"
