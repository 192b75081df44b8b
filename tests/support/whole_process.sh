# Sourced by every shell test of a whole process: what they share, defined once. Before sourcing,
# set `name` (how the test's lines start) and, where it is not "app", `label` (how the program's
# output is marked). A test may set `context` (the case at hand, shown in each failure) and define
# `show_state` (what a failure shows; by default the program's $work/out and $work/err, the tmux
# pane if there is one, and the files named in `shown`).
#
# A wait here waits on the program, never on its being quick: each polls for what the program does
# and gives up only after $patience seconds (30 unless set), a bound that only a fault reaches.
#
#   $work                    a folder of the test's, removed at exit with all it holds (a test
#                            started by another passes that one's as $outer_work, kept at exit)
#   fail MESSAGE             says what failed and the state, and ends the test; with keep_going=yes
#                            it counts the failure in $failures and goes on
#   finish MESSAGE           the test's last line: the message, or how many checks failed
#   within COMMAND...        polls until the command succeeds, at most $patience seconds
#   within_seconds N COMMAND...  the same, at most N seconds
#   await PID WHAT COMMAND...  the same while the process PID runs; fails saying that WHAT was not
#                            seen in time, or that the process ended before
#   has_lines COUNT PATTERN  whether $work/out has that many lines matching
#   dumped N WHAT            waits until the program has printed its Nth dump of the window (a
#                            script's `dump`), which shows WHAT (said in a failure)
#   step XDOTOOL-ARGUMENT... runs xdotool, then waits for the program's next dump, which shows
#                            the effect; $steps counts the dumps seen so far (0 unless set)
#   end PID                  asks the process to end, and kills it if it has not within 2 s
#   end_at_exit PID          ends the process at exit (the program's $program_pid always is)
#   wait_for_end SECONDS MESSAGE  waits that long for $program_pid to end by itself (failing with
#                            the message), leaving its exit status in $status
#   png_size FILE            a PNG's width x height
# On X11:
#   start_xvfb               a private Xvfb on a display number no other holds; DISPLAY points at it
#                            ($xvfb_options adds the server's options)
#   wait_for_window          waits for the program's window, checks that it is 375x667, leaves its
#                            id in $window
#   launch_in_window [ARGUMENT...]  starts $program on the window display with $work/script (and
#                            the arguments), its output in $work/out, then waits for its window and
#                            gives it the keyboard focus
#   offer SELECTION FILE     xclip offers the file as the X selection (its pid in $xclip_pid), and
#                            the test goes on once xclip owns it
# On Wayland (weston's X11 backend, in a window of the Xvfb that start_xvfb started):
#   start_weston SHELL WIDTH HEIGHT SCALE [OPTION...]  weston with that shell module and one output
#                            of WIDTH x HEIGHT points at SCALE, once its output and socket are there
#                            (any weston it started before is ended first); its pid in $weston_pid,
#                            its output's X window in $output (a test that ends it empties
#                            $weston_pid)
#   on_wayland COMMAND...    becomes the command (exec), a client of that weston alone (no DISPLAY,
#                            no session bus): call it with & (then $! is the command's pid) or in a
#                            subshell
# In tmux:
#   tmux_session COLUMNS ROWS COMMAND  a tmux server of the test's own (any last one is ended) with
#                            one pane of that size running the command, its terminal in $tty
#   tm ARGUMENTS...          tmux on that server
#   pane, shows TEXT, shows_no TEXT, shows_line PATTERN  the pane's text; whether it shows TEXT
#                            (read as one run of words, since text wraps where the pane is narrow)
#   expect_screen TEXT, expect_gone TEXT, expect_line PATTERN  the same waited for
#   has_flags FLAG...        whether the pane's terminal has these stty settings
#   expect_cooked WHEN       the terminal given back as the shell had it: canonical input with echo

patience=${patience:-30}
label=${label:-app}
context=${context:-}
keep_going=${keep_going:-}
failures=0
program_pid=""
xvfb_pid=""
weston_pid=""
socket=""
ended_at_exit=""
if [ -n "${outer_work:-}" ]; then
    work=$outer_work
    own_work=""
else
    work=$(mktemp -d)
    own_work=yes
fi

# gone PID: whether the process has ended (a child of the test's that has ended stays a zombie
# until it is waited for).
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
end() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 40); do
        gone "$1" && break
        sleep 0.05
    done
    gone "$1" || kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}
end_at_exit() { ended_at_exit="$1 $ended_at_exit"; }

cleanup() {
    # A failure may leave the program hung, and a hung program left behind would take a core.
    [ -n "$program_pid" ] && end "$program_pid"
    for pid in $ended_at_exit; do
        end "$pid"
    done
    [ -n "$socket" ] && tm kill-server 2>/dev/null
    [ -n "$weston_pid" ] && end "$weston_pid"
    [ -n "$xvfb_pid" ] && end "$xvfb_pid"
    [ -n "$own_work" ] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

show_state() {
    [ -f "$work/out" ] && sed "s/^/  $label: /" "$work/out"
    [ -f "$work/err" ] && sed "s/^/  $label (stderr): /" "$work/err"
    if [ -n "$socket" ]; then
        echo "--- the pane:"
        pane
        echo "---"
    fi
    for file in ${shown:-}; do
        [ -f "$file" ] && sed "s|^|  ${file##*/}: |" "$file"
    done
    return 0
}

fail() {
    {
        echo "FAIL ($name${context:+, $context}): $*"
        show_state
    } >&2
    failures=$((failures + 1))
    [ -n "$keep_going" ] || exit 1
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$name: $failures checks failed" >&2
        exit 1
    fi
    echo "$name: $*"
}

within() { within_seconds "$patience" "$@"; }
within_seconds() {
    tries=$(($1 * 20))
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ $tries -le 0 ] && return 1
        sleep 0.05
    done
}

await() {
    awaited_pid=$1 what=$2
    shift 2
    tries=$((patience * 20))
    while ! "$@"; do
        if ! kill -0 "$awaited_pid" 2>/dev/null; then
            wait "$awaited_pid" 2>/dev/null
            fail "not seen: $what (the process ended with status $?)"
            return 1
        fi
        tries=$((tries - 1))
        if [ $tries -le 0 ]; then
            fail "not seen within $patience s: $what"
            return 1
        fi
        sleep 0.05
    done
}

has_lines() { [ "$(grep -c -- "$2" "$work/out" 2>/dev/null)" -ge "$1" ]; }

dumped() { await "$program_pid" "dump $1, $2" has_lines "$1" '^window '; }

step() {
    xdotool "$@"
    steps=$((${steps:-0} + 1))
    dumped "$steps" "the effect of xdotool $*"
}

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

png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

start_xvfb() {
    # Without -noreset the server starts anew whenever its last client leaves and drops whoever
    # connected meanwhile: under load a launch then found no display ("x11 not available").
    # The display file of a server before is gone first: the new one empties it only once started.
    rm -f "$work/display"
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset ${xvfb_options:-} 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    said_display() { [ -s "$work/display" ]; }
    await "$xvfb_pid" "Xvfb saying its display number" said_display
    export DISPLAY=":$(cat "$work/display")"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# window_shown: whether the program's window is visible, its id in $window and its size in $geometry.
window_shown() {
    # A window found may be gone before it is asked about (the last program's, still listed while
    # the server tidies up after it): look again until one answers.
    window=$(xdotool search --onlyvisible --name '^TavreliOS$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || return 1
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ -n "$geometry" ]
}
wait_for_window() {
    await "$program_pid" "the $label's window shown" window_shown
    [ "$geometry" = 375x667 ] || fail "window geometry is '$geometry', expected 375x667"
}

launch_in_window() {
    "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript "$work/script" "$@" >"$work/out" 2>&1 &
    program_pid=$!
    wait_for_window
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# The socket is in a runtime folder of the test's, so a weston started again takes the same name;
# one that was killed left its socket behind, which would seem ready before the new one is. The
# output's window is named in the log before the X server has made it.
start_weston() {
    weston_shell=$1 weston_size="--width=$2 --height=$3 --scale=$4" weston_pixels="$(($2 * $4))x$(($3 * $4))"
    shift 4
    [ -n "$weston_pid" ] && end "$weston_pid"
    runtime="$work/runtime"
    [ -d "$runtime" ] || mkdir -m 700 "$runtime"
    rm -f "$runtime/wayland-tavrel"
    # shellcheck disable=SC2086
    XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --shell="$weston_shell" --socket=wayland-tavrel \
        --no-config --idle-time=0 $weston_size "$@" >"$work/weston.log" 2>&1 &
    weston_pid=$!
    weston_ready() {
        output=$(sed -n "s/.*x11 output $weston_pixels, window id //p" "$work/weston.log")
        [ -n "$output" ] && [ -S "$runtime/wayland-tavrel" ] && xdotool getwindowgeometry "$output" >/dev/null 2>&1
    }
    await "$weston_pid" "weston's output of $weston_pixels pixels and its socket" weston_ready
}
# A function run with & is a subshell of its own, which would hold the command as its child.
on_wayland() {
    exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-tavrel \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$@"
}

# xclip runs in the foreground (-quiet), so that it is the process started here; it owns the
# selection only once it has read all of the file: a paste before that gets nothing.
offered() { timeout 10 xclip -selection "$1" -o 2>/dev/null | cmp -s - "$2"; }
offer() {
    xclip -quiet -selection "$1" "$2" 2>/dev/null &
    xclip_pid=$!
    end_at_exit "$xclip_pid"
    await "$xclip_pid" "xclip offering $2 as the $1 selection" offered "$1" "$2"
}

# The server's socket is in the test's folder, which goes with it.
tm() { TMUX_TMPDIR="$work" tmux -L "$socket" -f /dev/null "$@"; }
tmux_session() {
    [ -n "$socket" ] && tm kill-server 2>/dev/null
    # A name of its own each time: a server just ended may still hold the last one's.
    sessions=$((${sessions:-0} + 1))
    socket="tavrel-$name-$$-$sessions"
    tm new-session -d -s app -x "$1" -y "$2" "$3" || fail "tmux did not start"
    tty=$(tm display-message -p -t app '#{pane_tty}')
}
pane() { tm capture-pane -p -t "${pane_target:-app}"; }
shows() { pane | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$1"; }
shows_no() { ! shows "$1"; }
shows_line() { pane | grep -q -- "$1"; }
expect_screen() { within shows "$1" || fail "the screen never showed \"$1\""; }
expect_gone() { within shows_no "$1" || fail "the screen still shows \"$1\""; }
expect_line() { within shows_line "$1" || fail "no line of the screen matches \"$1\""; }
has_flags() {
    settings=$(stty -a <"$tty" | tr ' ;' '\n\n')
    for flag in "$@"; do
        echo "$settings" | grep -qx -- "$flag" || return 1
    done
}
expect_cooked() { within has_flags icanon echo icrnl opost || fail "$1: the terminal was not given back cooked"; }
