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

# start CASE SCRIPT [PREFIX...]: starts the app on the script with $arguments, in its window
# unless they say otherwise.
arguments="-SimulatorDisplay window"
start() {
    case=$1
    printf '%b' "$2" >"$work/$case.script"
    shift 2
    # shellcheck disable=SC2086
    env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" "$mark" "$@" "$program" -AppleLocale en_US \
        $arguments -SimulatorScript "$work/$case.script" >"$work/out" 2>"$work/err" &
    program_pid=$!
}
# launch CASE SCRIPT [PREFIX...]: starts the app on the script, waits for its window.
launch() {
    start "$@"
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
offer clipboard "$work/megabyte"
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

# PRIMARY with a NUL in it, pasted by a middle click (SDL's copy of it ended at the NUL): the text
# after it comes too, the NUL dropped as any control character.
printf 'before\000after' >"$work/nul"
offer primary "$work/nul"
launch primary-nul 'expect entry[0] "beforeafter" within 60\n'
xdotool mousemove --window "$window" $entry_x $entry_y0 click 2
ended primary-nul
end "$xclip_pid"

# Three megabytes on the clipboard, which its owner sends in pieces (X's INCR transfer; the paste
# arrived as nothing, without a word): said in one line, nothing pasted, and the app goes on.
head -c 3000000 /dev/zero | tr '\0' p >"$work/three-megabytes"
offer clipboard "$work/three-megabytes"
# A click on the button after the paste tells the script that the paste is in.
launch large-paste 'expect alert "Alert" "You tapped Show alert." "OK" within 60\nexpect entry[1] ""\ndismiss\n'
click_entry $entry_y1
xdotool key --window "$window" ctrl+v
xdotool mousemove --window "$window" 187 277 click 1
ended large-paste
end "$xclip_pid"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "window display: CLIPBOARD is too large for one X transfer" "$work/err" ||
    fail "large-paste: the paste that did not come was not said in one line"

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

# Nothing outside holds the app. A server on a socket of its own that takes every connection and
# never answers, or answers garbage, noting each connection it took in FILE.taken. For an X server,
# the socket is the abstract name of the first display number that no server holds.
fake_server() {
    python3 -c '
import os, socket, sys
path, answer, note = sys.argv[1], sys.argv[2], sys.argv[3]
server = socket.socket(socket.AF_UNIX)
if path == "x11":
    for number in range(150, 1000):
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        try:
            server.bind("\0/tmp/.X11-unix/X%d" % number)
            break
        except OSError:
            pass
    with open(note + ".number", "w") as named:
        named.write(str(number))
else:
    server.bind(path)
server.listen(64)
open(note + ".ready", "w").close()
held = []
while True:
    client, _ = server.accept()
    held.append(client)
    if answer == "garbage":
        client.send(b"\0\xff\x1b[2J no bus here\r\n")
    with open(note + ".taken", "a") as taken:
        taken.write("taken\n")
' "$1" "$2" "$3" &
    fake_pids="${fake_pids:-} $!"
    for _ in $(seq 200); do
        [ -e "$3.ready" ] && return 0
        sleep 0.05
    done
    fail "the fake server for $1 did not start"
}
trap 'for pid in ${fake_pids:-}; do kill "$pid" 2>/dev/null; done; cleanup' EXIT
# taken NOTE: waits until the fake server noting in NOTE took a connection.
taken() {
    for _ in $(seq 400); do
        [ -s "$1.taken" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "$case: the app ended before it asked the silent server"
        sleep 0.05
    done
    fail "$case: the app never asked the silent server"
}
# said CASE TEXT: standard error is exactly one line, and it holds TEXT.
said() {
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$2" "$work/err" ||
        fail "$1: standard error is not the one line about: $2"
}
fake_server "$work/silent" silent "$work/silent"
fake_server "$work/garbage" garbage "$work/garbage"
fake_server x11 silent "$work/silent-x"
n=$(cat "$work/silent-x.number")
fake_server "$runtime/silent-wayland" silent "$work/silent-wayland"
works='slide slider[0] 0.5\nexpect label[0] "0.50"\n'

# A session bus that never answers, or answers garbage (SDL's D-Bus registration waited for it
# for good): the app goes on without it after a while and says so in one line.
for bus in silent garbage; do
    start "$bus-bus" "$works" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/$bus"
    ended "$bus-bus"
    said "$bus-bus" "the session bus \"unix:path=$work/$bus\" did not answer as a D-Bus server within 3 s; the app goes on without it"
done
# An ibus that never answers, or answers garbage: the keys go to the app without it, said in one line.
for ibus in silent garbage; do
    start "$ibus-ibus" "$works" IBUS_ADDRESS="unix:path=$work/$ibus"
    ended "$ibus-ibus"
    said "$ibus-ibus" "input method: ibus at \"unix:path=$work/$ibus\" gave no input context within 5 s; keys go to the app as they are"
done
# The accessibility bus named by AT_SPI_BUS_ADDRESS silent (the bridge's start waited for good).
arguments="-SimulatorDisplay window -SimulatorAccessibility on"
start silent-accessibility-bus "$works" AT_SPI_BUS_ADDRESS="unix:path=$work/silent"
arguments="-SimulatorDisplay window"
ended silent-accessibility-bus
said silent-accessibility-bus "accessibility: the accessibility bus \"unix:path=$work/silent\" did not answer as a D-Bus server within 3 s; nothing is published"
# A session bus whose accessibility launcher gives the address of a silent bus (the bridge's start
# waited for it for good).
dbus-daemon --session --nofork --print-address=3 3>"$work/session-address" 2>/dev/null &
fake_pids="$fake_pids $!"
for _ in $(seq 200); do
    [ -s "$work/session-address" ] && break
    sleep 0.05
done
session=$(head -n 1 "$work/session-address")
[ -n "$session" ] || fail "dbus-daemon did not say its address"
DBUS_SESSION_BUS_ADDRESS="$session" /usr/bin/python3 -c '
import sys
from gi.repository import Gio, GLib
interface = Gio.DBusNodeInfo.new_for_xml(
    "<node><interface name=\"org.a11y.Bus\"><method name=\"GetAddress\">"
    "<arg type=\"s\" direction=\"out\"/></method></interface></node>").interfaces[0]
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
bus.register_object("/org/a11y/bus", interface,
    lambda *call: call[-1].return_value(GLib.Variant("(s)", (sys.argv[1],))))
Gio.bus_own_name_on_connection(bus, "org.a11y.Bus", 0, lambda *_: open(sys.argv[2], "w").close(), None)
GLib.MainLoop().run()
' "unix:path=$work/silent" "$work/launcher.ready" &
fake_pids="$fake_pids $!"
for _ in $(seq 200); do
    [ -e "$work/launcher.ready" ] && break
    sleep 0.05
done
[ -e "$work/launcher.ready" ] || fail "the fake accessibility launcher did not start"
start silent-launched-bus "$works" DBUS_SESSION_BUS_ADDRESS="$session"
ended silent-launched-bus
said silent-launched-bus "accessibility: the accessibility bus \"unix:path=$work/silent\" did not answer as a D-Bus server within 3 s; nothing is published"
# fontconfig pointed at /dev/zero (it read it without end, growing, once a character needed a
# fallback font): said, and the character drawn without one.
start fontconfig-zero 'type entry[0] "中文"\nexpect entry[0] "中文"\nscreenshot '"$work"'/fontconfig.png\n' FONTCONFIG_FILE=/dev/zero
ended fontconfig-zero
said fontconfig-zero 'FONTCONFIG_FILE "/dev/zero" is no regular file'
# An X server that never answers: the default display falls back to headless, said in one line.
arguments=""
start silent-x-default "$works" DISPLAY=":$n"
arguments="-SimulatorDisplay window"
ended silent-x-default
said silent-x-default "the window display did not open (window display: the X server \":$n\" did not answer within 3 s)"
# A Wayland compositor that never answers beside an X server that does: said, and the window is
# X11's.
start silent-wayland "$works" WAYLAND_DISPLAY=silent-wayland
ended silent-wayland
said silent-wayland "window display: the Wayland compositor \"silent-wayland\" did not answer within 3 s; using x11"

# A termination signal while the launch waits on any of them ends the app at once with status 0,
# before the wait would have given up (the signal thread started only once the display was open).
for what in session-bus accessibility-bus x-server; do
    rm -f "$work/silent.taken" "$work/silent-x.taken"
    never='expect label[0] "never" within 60\n'
    case $what in
    session-bus) start "signal-$what" "$never" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent" ;;
    accessibility-bus)
        arguments="-SimulatorDisplay window -SimulatorAccessibility on"
        start "signal-$what" "$never" AT_SPI_BUS_ADDRESS="unix:path=$work/silent"
        arguments="-SimulatorDisplay window"
        ;;
    x-server) start "signal-$what" "$never" DISPLAY=":$n" ;;
    esac
    if [ "$what" = x-server ]; then taken "$work/silent-x"; else taken "$work/silent"; fi
    kill -TERM "$program_pid"
    ended "signal-$what"
    [ ! -s "$work/err" ] || fail "signal-$what: the app waited for what was silent: $(cat "$work/err")"
done

for shot in zero-width paste resize alert fontconfig; do
    head -c 8 "$work/$shot.png" | grep -q PNG || fail "$shot: no screenshot"
done
finish "every case ended with status 0 and left nothing behind"
