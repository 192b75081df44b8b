#!/bin/sh
# The real app's CLIPBOARD on a private Xvfb as other X programs read it (xclip): the text copied
# is offered as UTF8_STRING, as TEXT, and as STRING in Latin-1 (a character outside it as "?"),
# and TARGETS lists them; another program's copy then replaces it in the app.
# Usage: clipboard_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=clipboard_xvfb label=app
. "$(dirname "$0")/../support/whole_process.sh"

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

cat >"$work/script" <<'SCRIPT'
type entry[0] "Grüße ✓"
key ctrl+a
key ctrl+c
dump
expect clipboard "replaced" within 30
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
program_pid=$!
wait_for_window
await "$program_pid" "the app's dump" has_lines 1 '^window '

# read_as TARGET: the CLIPBOARD converted to that target, as bytes in hexadecimal.
read_as() {
    timeout 5 xclip -selection clipboard -t "$1" -o 2>"$work/xclip.err" | od -An -tx1 | tr -d ' \n'
}
utf8=$(printf 'Grüße ✓' | od -An -tx1 | tr -d ' \n')
latin1=$(printf 'Gr\374\337e ?' | od -An -tx1 | tr -d ' \n')
[ "$(read_as UTF8_STRING)" = "$utf8" ] || fail "UTF8_STRING gave $(read_as UTF8_STRING) $(cat "$work/xclip.err")"
[ "$(read_as TEXT)" = "$utf8" ] || fail "TEXT gave $(read_as TEXT) $(cat "$work/xclip.err")"
[ "$(read_as STRING)" = "$latin1" ] || fail "STRING gave $(read_as STRING), not Latin-1 $latin1 $(cat "$work/xclip.err")"
targets=$(timeout 5 xclip -selection clipboard -t TARGETS -o)
for target in UTF8_STRING TEXT STRING; do
    echo "$targets" | grep -qx "$target" || fail "TARGETS lists no $target: $targets"
done

printf replaced | timeout 5 xclip -selection clipboard -i -loops 1 &
wait_for_end 40 "the app did not see another program's copy"
[ "$status" -eq 0 ] || fail "the app exited with status $status"
finish "UTF8_STRING, TEXT and Latin-1 STRING offered; another copy read back"
