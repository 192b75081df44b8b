# Sourced by the tests that run a program on a private Xvfb. Before sourcing, set `name` (how
# failures start) and `label` (how the program's output is marked). Gives: $work, a folder removed at
# exit; `fail`; `end PID`; `program_pid`, ended at exit when set; `wait_for_end`; `start_xvfb`, which starts the server on a
# display number that no other holds and points DISPLAY at it; and `wait_for_window`, which waits for
# the program's window to show and checks its size, leaving its id in $window. Set `xvfb_options`
# for more of the server's options.
work=$(mktemp -d)
xvfb_pid=""
program_pid=""

# end PID: asks the process to end, and kills it if it has not within 2 s (a failure may leave it hung,
# and a hung app left behind would take a core of the machine).
end() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 40); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null
}

cleanup() {
    [ -n "$program_pid" ] && end "$program_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$name: $*" >&2
    [ -f "$work/out" ] && sed "s/^/  $label: /" "$work/out" >&2
    [ -f "$work/err" ] && sed "s/^/  $label (stderr): /" "$work/err" >&2
    exit 1
}

start_xvfb() {
    # Without -noreset the server starts anew whenever its last client leaves and drops whoever
    # connected meanwhile: under load a launch then found no display ("x11 not available").
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset ${xvfb_options:-} 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    number=""
    for _ in $(seq 100); do
        number=$(cat "$work/display")
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    [ -n "$number" ] || fail "Xvfb did not say its display number"
    export DISPLAY=":$number"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# wait_for_end SECONDS MESSAGE: waits at most that long for the program to end by itself, failing
# with the message if it does not, and leaves its exit status in $status.
wait_for_end() {
    for _ in $(seq $(($1 * 20))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$program_pid" 2>/dev/null && fail "$2"
    wait "$program_pid"
    status=$?
    program_pid=""
}

wait_for_window() {
    window=""
    geometry=""
    for _ in $(seq 100); do
        # A window found may be gone before it is asked about (the last program's, still listed
        # while the server tidies up after it): look again until one answers.
        window=$(xdotool search --onlyvisible --name '^TavreliOS$' 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
            [ -n "$geometry" ] && break
        fi
        kill -0 "$program_pid" 2>/dev/null || fail "the $label ended before its window appeared"
        sleep 0.05
    done
    [ -n "$window" ] || fail "no window named TavreliOS became visible"
    [ "$geometry" = "375x667" ] || fail "window geometry is '$geometry', expected 375x667"
}
