#!/bin/sh
# The app published to assistive technology on AT-SPI, under a private Xvfb and a private D-Bus
# session (dbus-run-session) with at-spi2-core's bus launcher and registry, the accessibility bus
# started after the app, which joins it: an AT-SPI client (accessibility_client.py, through
# python3-pyatspi) reads the tree and its texts, follows focus, hears the keys first and operates
# every control and the alert; the app's script dumps the screen once the client is done. Without
# an accessibility bus, and with -SimulatorAccessibility off, nothing of the bridge is loaded; with
# it loaded, the idle app sleeps, registers again on a bus that went and came back, and the X
# server's loss ends it as usual. Every daemon started here is ended by its process id.
# Usage: accessibility_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

bridge_loaded() {
    grep -Eq 'libTavrelAccessibility|libatk-bridge' "/proc/$1/maps"
}
# started PID: waits for the first dump of the app's script, which runs only once the app has
# decided whether to publish its views (its window may show before that). Each launch empties the
# output first: the app's own redirection may come after this looks, and find the last app's dump.
started() {
    for _ in $(seq 600); do
        grep -q '^window ' "$work/out" && return 0
        kill -0 "$1" 2>/dev/null || fail "the app ended before its script began"
        sleep 0.05
    done
    fail "the app's script did not begin"
}

if [ "${2:-}" = "--in-session" ]; then
    # Inside the private session: $3 is the work folder, $4 the X server's process id.
    work=$3
    server_pid=$4
    name=accessibility_xvfb
    launcher_pid="" bus_pid="" registry_pid="" app_pid=""
    fail() {
        echo "$name: $*" >&2
        [ -f "$work/out" ] && sed "s/^/  app: /" "$work/out" >&2
        exit 1
    }
    # The daemons by their process ids, the app first, then the registry, its bus and the launcher.
    stop_all() {
        [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
        stop_bus
    }
    trap stop_all EXIT
    owned() {
        dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
    }
    # pid_of_window: the app's window id, once it is visible.
    window_of() {
        for _ in $(seq 600); do
            window=$(xdotool search --onlyvisible --name '^TavreliOS$' 2>/dev/null | head -n 1)
            [ -n "$window" ] && return 0
            kill -0 "$1" 2>/dev/null || fail "the app ended before its window appeared"
            sleep 0.05
        done
        fail "no window named TavreliOS became visible"
    }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
    # The accessibility bus, started as a session bus starts it on demand: $bus_pid, $address.
    start_bus() {
        "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
        launcher_pid=$!
        for _ in $(seq 600); do
            owned org.a11y.Bus && break
            sleep 0.05
        done
        owned org.a11y.Bus || fail "the bus launcher did not take org.a11y.Bus: $(cat "$work/launcher.log")"
        bus_pid=$(ps -o pid= --ppid "$launcher_pid" | tr -d ' ')
        [ -n "$bus_pid" ] || fail "the bus launcher started no bus"
        address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
            tr -d ' ')
    }
    stop_bus() {
        for pid in $registry_pid $bus_pid $launcher_pid; do
            kill "$pid" 2>/dev/null
        done
        for pid in $registry_pid $bus_pid $launcher_pid; do
            for _ in $(seq 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.05
            done
        done
        registry_pid="" bus_pid="" launcher_pid=""
    }
    registry_of() {
        dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
            sed 's/.* //'
    }
    # Whether an AT-SPI client finds the app on the desktop within 20 s.
    on_desktop() {
        /usr/bin/python3 - <<'FIND'
import time
import pyatspi
deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    if any(app is not None and app.name == "TavreliOS" for app in pyatspi.Registry.getDesktop(0)):
        raise SystemExit(0)
    time.sleep(0.1)
raise SystemExit(1)
FIND
    }

    # A session bus without an accessibility bus: the default loads nothing.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/idle" >"$work/out" 2>&1 &
    app_pid=$!
    started "$app_pid"
    bridge_loaded "$app_pid" && fail "the bridge was loaded with no accessibility bus on the session bus"
    kill "$app_pid"
    wait "$app_pid" || fail "the app without an accessibility bus ended with status $?"
    owned org.a11y.Bus && fail "the app started an accessibility bus"
    app_pid=""

    # The client's last step tells the script that it is done.
    cat >"$work/script" <<'SCRIPT'
dump
expect entry[2] "done" within 120
dump
SCRIPT
    # The app first, the accessibility bus after it, as when a screen reader is started later: the
    # app joins the bus when it appears.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" >"$work/out" 2>&1 &
    app_pid=$!
    window_of "$app_pid"
    started "$app_pid"
    bridge_loaded "$app_pid" && fail "the bridge was loaded before there was an accessibility bus"
    start_bus
    for _ in $(seq 600); do
        bridge_loaded "$app_pid" && break
        sleep 0.05
    done
    bridge_loaded "$app_pid" || fail "the app did not join the accessibility bus that appeared after it"
    /usr/bin/python3 "$here/accessibility_client.py" "$window" "$address" || fail "the AT-SPI client's checks failed"
    registry_pid=$(registry_of)
    for _ in $(seq 600); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the app did not end once its script had seen every effect"
    wait "$app_pid"
    status=$?
    app_pid=""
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

    # Off is off, whatever the desktop has.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorAccessibility off -SimulatorScript "$work/idle" \
        >"$work/out" 2>&1 &
    app_pid=$!
    started "$app_pid"
    bridge_loaded "$app_pid" && fail "-SimulatorAccessibility off loaded the bridge"
    kill "$app_pid"
    wait "$app_pid" || fail "the app with accessibility off ended with status $?"
    app_pid=""

    # Idle with the bridge loaded (nothing focused, the clock fixed, no script): GLib's loop is
    # driven from the app's own wait, so its threads sleep; a timer of any period would wake them.
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorClock 09:41 >"$work/out" 2>&1 &
    app_pid=$!
    for _ in $(seq 600); do
        bridge_loaded "$app_pid" && break
        kill -0 "$app_pid" 2>/dev/null || fail "the idle app ended at launch"
        sleep 0.05
    done
    bridge_loaded "$app_pid" || fail "the bridge was not loaded with an accessibility bus there"
    wakeups() { cat /proc/"$app_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
    sleep 1 # the registry's first questions to the app
    before=$(wakeups)
    sleep 3
    after=$(wakeups)
    [ $((after - before)) -le 1 ] || fail "the idle app with the bridge woke $((after - before)) times in 3 s"
    # The accessibility bus goes and comes back: the app registers on the new one.
    registry_pid=$(registry_of)
    stop_bus
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended when the accessibility bus went away"
    start_bus
    on_desktop || fail "the app did not register again on the accessibility bus that came back"
    kill "$app_pid"
    wait "$app_pid" || fail "the idle app ended with status $?"
    app_pid=""

    # The X server gone while the bridge's poll waits: the app ends as it does without the bridge.
    : >"$work/out"
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/idle" >"$work/out" 2>"$work/err" &
    app_pid=$!
    started "$app_pid"
    bridge_loaded "$app_pid" || fail "the bridge was not loaded with an accessibility bus there"
    kill "$server_pid"
    for _ in $(seq 600); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the app with the bridge did not end once its X server went away"
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -eq 3 ] && grep -q "the X server .* went away; the app ends (status 3)" "$work/err" ||
        fail "without its X server the app with the bridge ended with status $status: $(cat "$work/err")"
    exit 0
fi

name=accessibility_xvfb label=app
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
started "$program_pid"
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
echo "$name: passed"
