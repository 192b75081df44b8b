#!/bin/sh
# The real app on a Wayland desktop: weston's desktop shell, on its X11 backend on a private Xvfb,
# draws no frames of its own, so libdecor draws the window's. A screenshot of the output
# (weston-screenshooter, through weston's debug protocol) shows the page at 375 x 667 points with a
# title bar of its width above it, titled, with a close button at its end (framed_window finds
# them); a click on that button ends the app with status 0, as the window manager's close does on
# X11. Then the compositor is killed under the app, while its script waits with a deadline, while
# it waits for nothing at all, and so with its views published on an accessibility bus: the app
# ends with status 3 and one line on standard error.
# Usage: wayland_desktop_weston.sh PATH-TO-TavreliOS PATH-TO-framed_window
set -u
program=$1
framed_window=$2
name=wayland_desktop_weston label=app
. "$(dirname "$0")/../support/whole_process.sh"

width=600 height=800
start_xvfb
mkdir "$work/shots"

# framed: whether a screenshot of the output shows the app's window in its frame; what
# framed_window found in $found, and in a file that a failure shows.
shown="$work/found $work/shooter.log $work/registry.log"
framed() {
    rm -f "$work/shots"/*.png
    (cd "$work/shots" && on_wayland weston-screenshooter) >"$work/shooter.log" 2>&1 || return 1
    found=$("$framed_window" "$work/shots"/*.png 2>&1)
    echo "$found" >"$work/found"
    echo "$found" | grep -Eq '^page 375x667 at [0-9]+,[0-9]+; title bar [1-9][0-9]* rows, titled yes; close at [0-9]+,[0-9]+$'
}
# weston's X11 backend moves its pointer by the X pointer's steps, held within its output, so the two
# part where the X pointer went on past an edge; at both corners, one after the other, they meet.
point_at() {
    xdotool mousemove --window "$output" 0 0 mousemove --window "$output" $((width - 1)) $((height - 1)) \
        mousemove --window "$output" "$1" "$2"
}

printf 'expect label[0] "never" within 600\n' >"$work/waiting"
lost='window display: the Wayland compositor "wayland-tavrel" went away; the app ends (status 3)'
# bridged: an accessibility bus of the test's (a bare dbus-daemon with at-spi's registry), on which
# the app publishes its views and so waits in one poll over the compositor's socket and the bus's.
bridged() {
    bus="unix:path=$work/accessibility-bus"
    dbus-daemon --session --nofork --address="$bus" >"$work/bus.log" 2>&1 &
    bus_pid=$!
    end_at_exit "$bus_pid"
    # The registry ends at once where it finds no bus.
    answers() {
        dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1
    }
    await "$bus_pid" "the test's accessibility bus answering" answers
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" AT_SPI_BUS_ADDRESS="$bus" /usr/libexec/at-spi2-registryd \
        >"$work/registry.log" 2>&1 &
    registry_pid=$!
    end_at_exit "$registry_pid"
    registered() {
        dbus-send --bus="$bus" --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
    }
    await "$registry_pid" "at-spi's registry on the test's accessibility bus" registered
}
bridge_loaded() { grep -q libTavrelAccessibility "/proc/$program_pid/maps"; }

# How each launch ends: its close button clicked; the compositor killed while the app's script
# waits with a deadline, while the app waits for nothing at all, and while it waits for nothing
# but the accessibility bus too.
for case in close waiting idle bridged; do
    # A weston of its own: the desktop shell puts a window at a random place in the area that its
    # panel leaves, counted without the frame above the window, so a later window's title bar may
    # lie under the panel; the first window of a weston (whose random numbers are not seeded) has
    # its bar in sight.
    start_weston desktop-shell.so "$width" "$height" 1 --debug
    # Away from where the window comes: a pointer over its close button (the last case's click)
    # would light the button up.
    point_at 0 $((height - 1))
    # In a sanitized build: SDL's Wayland backend, libdecor and Mesa's EGL keep memory at exit that
    # a leak check cannot tell from ours (see wayland_weston.sh).
    accessibility=TAVREL_NOTHING=1
    case $case in
    waiting) set -- -SimulatorScript "$work/waiting" ;;
    bridged)
        bridged
        accessibility="AT_SPI_BUS_ADDRESS=$bus"
        set -- -SimulatorClock 10:00
        ;;
    *) set -- -SimulatorClock 10:00 ;;
    esac
    on_wayland "$accessibility" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" \
        -AppleLocale en_US "$@" >"$work/out" 2>"$work/err" &
    program_pid=$!
    await "$program_pid" "$case: the window in a frame of its width, titled, with a close button" framed
    [ "$case" = bridged ] && await "$program_pid" "the accessibility bridge loaded" bridge_loaded
    if [ "$case" = close ]; then
        close=$(echo "$found" | sed 's/.*close at //')
        point_at "${close%,*}" "${close#*,}"
        xdotool click 1
        wait_for_end "$patience" "a click on the close button at $close did not end the app"
        [ "$status" -eq 0 ] || fail "closed by its button, the app exited with status $status: $(cat "$work/err")"
        [ -s "$work/err" ] && fail "closed by its button, the app said: $(cat "$work/err")"
        echo "ok: $found; a click there ended the app with status 0"
        continue
    fi
    kill -KILL "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    weston_pid=""
    wait_for_end "$patience" "$case: the app did not end once its compositor went away"
    [ "$status" -eq 3 ] || fail "$case: without its compositor the app exited with status $status: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$lost" ] || fail "$case: without its compositor the app said: $(cat "$work/err")"
    echo "ok: $case, the compositor killed, the app ended with status 3 and said so"
done
finish "the window has its frame on weston's desktop, its close button ends the app, and the compositor killed ends it with status 3 and one line, the app waiting on a deadline, on nothing or on the accessibility bus too"
