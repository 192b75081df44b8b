#!/bin/sh
# The app published to assistive technology on AT-SPI, under a private Xvfb and a private D-Bus
# session (dbus-run-session) with at-spi2-core's bus launcher and registry: an AT-SPI client
# (accessibility_client.py, through python3-pyatspi) reads the tree, follows focus and operates
# every control and the alert; the app's script dumps the screen once the client is done. Without
# an accessibility bus, and with -SimulatorAccessibility off, nothing of the bridge is loaded; with
# it loaded, the idle app sleeps and the X server's loss ends it as usual. Every daemon started here
# is ended by its process id.
# Usage: accessibility_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

bridge_loaded() {
    grep -Eq 'libTavrelAccessibility|libatk-bridge' "/proc/$1/maps"
}
# started: waits for the first dump of the app's script, which runs only once the app has decided
# whether to publish its views (its window may show before that). Each launch empties the output
# first: the app's own redirection may come after this looks, and find the last app's dump.
started() { await "$program_pid" "the app's script begun" has_lines 1 '^window '; }

if [ "${2:-}" = "--in-session" ]; then
    # Inside the private session: $3 is the work folder, $4 the X server's process id.
    outer_work=$3
    server_pid=$4
    name=accessibility_xvfb
    . "$here/../support/whole_process.sh"
    owned() {
        dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
    }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

    # ends WHAT: asks the app to end, and checks that it ended with status 0.
    ends() {
        kill "$program_pid"
        wait "$program_pid" || fail "the app $1 ended with status $?"
        program_pid=""
    }

    # A session bus without an accessibility bus: the default loads nothing.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/idle" >"$work/out" 2>&1 &
    program_pid=$!
    started
    bridge_loaded "$program_pid" && fail "the bridge was loaded with no accessibility bus on the session bus"
    ends "without an accessibility bus"
    owned org.a11y.Bus && fail "the app started an accessibility bus"

    "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
    launcher_pid=$!
    end_at_exit "$launcher_pid"
    await "$launcher_pid" "the bus launcher owning org.a11y.Bus" owned org.a11y.Bus
    bus_pid=$(ps -o pid= --ppid "$launcher_pid" | tr -d ' ')
    [ -n "$bus_pid" ] || fail "the bus launcher started no bus"
    end_at_exit "$bus_pid"
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        tr -d ' ')

    # Off is off, whatever the desktop has.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorAccessibility off -SimulatorScript "$work/idle" \
        >"$work/out" 2>&1 &
    program_pid=$!
    started
    bridge_loaded "$program_pid" && fail "-SimulatorAccessibility off loaded the bridge"
    ends "with accessibility off"

    # Idle with the bridge loaded (nothing focused, the clock fixed, no script): GLib's loop is
    # driven from the app's own wait, so its threads sleep; a timer of any period under 3 s would
    # wake them in every span of 3 s. The registry's first questions come at a moment of its
    # choosing, so spans are taken until a quiet one comes, once they are answered.
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorClock 09:41 >"$work/out" 2>&1 &
    program_pid=$!
    await "$program_pid" "the bridge loaded with an accessibility bus there" bridge_loaded "$program_pid"
    wakeups() { cat /proc/"$program_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
    sleeps_for_3_seconds() {
        before=$(wakeups)
        sleep 3
        after=$(wakeups)
        [ $((after - before)) -le 1 ]
    }
    quiet=""
    for _ in $(seq 10); do
        sleeps_for_3_seconds && quiet=yes && break
    done
    [ -n "$quiet" ] || fail "the idle app with the bridge woke $((after - before)) times in the last of 10 spans of 3 s"
    ends "idle"

    # The client's last step tells the script that it is done.
    cat >"$work/script" <<'SCRIPT'
dump
expect entry[2] "done" within 240
dump
SCRIPT
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
    program_pid=$!
    await "$program_pid" "the app's window shown" window_shown
    started
    bridge_loaded "$program_pid" || fail "the bridge was not loaded with an accessibility bus there"
    /usr/bin/python3 "$here/accessibility_client.py" "$window" || fail "the AT-SPI client's checks failed"
    registry_pid=$(dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
        sed 's/.* //')
    [ -n "$registry_pid" ] && end_at_exit "$registry_pid"
    wait_for_end "$patience" "the app did not end once its script had seen every effect"
    [ "$status" -eq 0 ] || fail "the app ended with status $status"
    grep -qx '  entry\[1\] text="Hello, AT-SPI" placeholder="Second"' "$work/out" ||
        fail "the dump does not show the text set through AT-SPI"
    grep -qx '  label\[0\] text="0.50"' "$work/out" || fail "the dump does not show the readout 0.50"
    grep -q '^alert' "$work/out" && fail "an alert is still there at the end"
    grep -qx '  entry\[0\] text="GYße" placeholder="First"' "$work/out" ||
        fail "the dump does not show the first entry's edits"
    grep -qx '  entry\[2\] text="done" placeholder="Third"' "$work/out" ||
        fail "the dump does not show the client's last text"
    [ -n "$registry_pid" ] || fail "no registry answered on the accessibility bus"

    # The X server gone while the bridge's poll waits: the app ends as it does without the bridge.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/idle" >"$work/out" 2>"$work/err" &
    program_pid=$!
    started
    bridge_loaded "$program_pid" || fail "the bridge was not loaded with an accessibility bus there"
    kill "$server_pid"
    wait_for_end "$patience" "the app with the bridge did not end once its X server went away"
    [ "$status" -eq 3 ] && grep -q "the X server .* went away; the app ends (status 3)" "$work/err" ||
        fail "without its X server the app with the bridge ended with status $status: $(cat "$work/err")"
    exit 0
fi

name=accessibility_xvfb
. "$here/../support/whole_process.sh"
start_xvfb
command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed"
[ -x "$launcher" ] || fail "at-spi2-core's $launcher is not installed"

# The script of the runs that only show whether the bridge was loaded: a dump once that is decided,
# then the app waits until it is ended.
printf '%s\n' dump 'expect label[0] "never" within 600' >"$work/idle"

# No session bus at all: nothing is loaded, and no bus is started.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
: >"$work/out"
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" \
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/idle" >"$work/out" 2>&1 &
program_pid=$!
started
bridge_loaded "$program_pid" && fail "the bridge was loaded with no session bus"
kill "$program_pid"
wait "$program_pid" || fail "the app without a session bus ended with status $?"
program_pid=""

# The session's own runtime folder, where the bus launcher puts the accessibility bus's socket.
session_runtime="$work/session"
mkdir -m 700 "$session_runtime"
env -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$session_runtime" dbus-run-session -- "$0" "$program" --in-session "$work" "$xvfb_pid" ||
    exit 1
xvfb_pid="" # the session's last step ended it
finish "published, followed and operated over AT-SPI; nothing loaded without a bus or when off"
