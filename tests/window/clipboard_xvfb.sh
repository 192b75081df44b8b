#!/bin/sh
# The real app's CLIPBOARD and PRIMARY on a private Xvfb as other X programs read them (xclip): the
# text copied, and the text selected, are offered as UTF8_STRING, as TEXT, and as STRING in Latin-1
# (a character outside it as "?"), and TARGETS lists them; a middle click in another entry pastes
# the app's own PRIMARY there; another program's copy then replaces the CLIPBOARD in the app.
# Usage: clipboard_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=clipboard_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

# The second entry, in the window.
second_x=187 second_y=106

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

cat >"$work/script" <<'SCRIPT'
type entry[0] "Grüße ✓"
key ctrl+a
key ctrl+c
dump
expect entry[1] "Grüße ✓" within 30
dump
expect clipboard "replaced" within 30
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
program_pid=$!
wait_for_window
dumped 1 "the page"

# read_as SELECTION TARGET: the selection converted to that target, as bytes in hexadecimal.
read_as() {
    timeout 5 xclip -selection "$1" -t "$2" -o 2>"$work/xclip.err" | od -An -tx1 | tr -d ' \n'
}
utf8=$(printf 'Grüße ✓' | od -An -tx1 | tr -d ' \n')
latin1=$(printf 'Gr\374\337e ?' | od -An -tx1 | tr -d ' \n')
# The selection is all of the entry's text, which was copied.
for selection in clipboard primary; do
    [ "$(read_as $selection UTF8_STRING)" = "$utf8" ] ||
        fail "$selection as UTF8_STRING gave $(read_as $selection UTF8_STRING) $(cat "$work/xclip.err")"
    [ "$(read_as $selection TEXT)" = "$utf8" ] ||
        fail "$selection as TEXT gave $(read_as $selection TEXT) $(cat "$work/xclip.err")"
    [ "$(read_as $selection STRING)" = "$latin1" ] ||
        fail "$selection as STRING gave $(read_as $selection STRING), not Latin-1 $latin1 $(cat "$work/xclip.err")"
    targets=$(timeout 5 xclip -selection $selection -t TARGETS -o)
    for target in UTF8_STRING TEXT STRING; do
        echo "$targets" | grep -qx "$target" || fail "the TARGETS of $selection list no $target: $targets"
    done
done

xdotool mousemove --window "$window" $second_x $second_y click 2
dumped 2 "the app's PRIMARY pasted by a middle click"

printf replaced | timeout 5 xclip -selection clipboard -i -loops 1 &
wait_for_end 40 "the app did not see another program's copy"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "CLIPBOARD and PRIMARY offered as UTF8_STRING, TEXT and Latin-1 STRING; PRIMARY pasted; another copy read back"
