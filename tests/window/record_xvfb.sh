#!/bin/sh
# A person's session in the window on a private Xvfb, recorded: xdotool clicks the first entry and
# types, tabs to the second and types, drags the slider, clicks the button and dismisses the alert
# with Return; SIGTERM ends the app. The recording replays headless (and fails under another
# locale). Then failing and passing replays on SDL's offscreen window: the screenshot of a failed
# expect, and the JUnit reports of each run as python's XML reader counts them.
# Usage: record_xvfb.sh PATH-TO-TavreliOS
set -u
program=$1
name=record_xvfb label=app patience=60
. "$(dirname "$0")/../support/whole_process.sh"
. "$(dirname "$0")/../support/recording.sh"
counts="$(dirname "$0")/../support/junit_counts.py"

# Window pixels of the page (one a point): the first entry, the slider's thumb at 0 and the middle
# of its track, the button.
entry_x=187 entry_y=58
thumb_x=34 slider_y=233 middle_x=188
button_x=187 button_y=277

recording="$work/session.script"
shown=$recording
# waits_for FILE GREP-ARGUMENTS...: the app has written a line that grep finds into the file (into
# the recording: what it got has been handed on to the page).
written() { grep -q "$@" 2>/dev/null; }
waits_for() {
    into=$1
    shift
    await "$program_pid" "$* written into $into" written "$@" "$into"
}
# dumps N: the watching script has dumped the screen N times.
dumps() { await "$program_pid" "the watching script's dump $1 of the screen" has_lines "$1" "^window "; }

start_xvfb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# The script only watches (it gives no input): it says when the alert is up and when it is gone,
# then holds the app open until the signal ends it.
cat >"$work/watch" <<'SCRIPT'
expect alert "Alert" "You tapped Show alert." "OK" within 60
dump
expect no-alert within 60
dump
expect label[0] "the signal comes first" within 86400
SCRIPT
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorRecord "$recording" \
    -SimulatorScript "$work/watch" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null

xdotool mousemove --window "$window" $entry_x $entry_y click 1
waits_for "$recording" -xF "tap entry[0] at 0"
xdotool type --window "$window" "hello"
waits_for "$recording" -xF 'type "hello"'
xdotool key --window "$window" Tab
waits_for "$recording" -xF "key Tab"
xdotool type --window "$window" "world"
waits_for "$recording" -xF 'type "world"'
xdotool mousemove --window "$window" $thumb_x $slider_y mousedown 1 \
    mousemove --window "$window" $((thumb_x + 40)) $slider_y \
    mousemove --window "$window" $middle_x $slider_y mouseup 1
waits_for "$recording" '^slide slider\[0\] '
xdotool mousemove --window "$window" $button_x $button_y click 1
waits_for "$recording" -xF "tap button[0]"
dumps 1
xdotool key --window "$window" Return 2>/dev/null
dumps 2
kill -TERM "$program_pid"
wait_for_end 20 "the app did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the app ended by SIGTERM exited with status $status"

value=$(sed -n 's/^slide slider\[0\] //p' "$recording")
[ -n "$value" ] || fail "the drag was not recorded: $(cat "$recording")"
check_session "$recording" window "$value" "0.50"
check_replays "$recording"

# The offscreen window: no server, pixels all the same.
unset DISPLAY
export SDL_VIDEODRIVER=offscreen
mkdir "$work/ci"
sed 's/^expect entry\[1\] "world"$/expect entry[1] "word"/' "$recording" >"$work/ci/typo.script"
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorAccessibility off \
    -SimulatorScript "$work/ci/typo.script" -SimulatorReport "$work/ci/typo.xml" 2>"$work/ci/typo.err"
status=$?
[ "$status" -eq 1 ] || fail "the failing replay on the offscreen window exited with $status, not 1"
shot="$work/ci/typo.line-10.png"
grep -qxF "TavreliOS: $work/ci/typo.script:10: expected entry[1] \"word\", got \"world\" (screenshot \"$shot\")" \
    "$work/ci/typo.err" || fail "the failure line does not name the screenshot: $(cat "$work/ci/typo.err")"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "no PNG screenshot at $shot"

# The reports, as CI reads them: one case for each expect; after the failed one, the rest skipped;
# a run ended by a signal skips what it had not reached.
cp "$recording" "$work/ci/pass.script"
"$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorAccessibility off \
    -SimulatorScript "$work/ci/pass.script" -SimulatorReport "$work/ci/pass.xml" 2>"$work/ci/pass.err" ||
    fail "the passing replay on the offscreen window failed: $(cat "$work/ci/pass.err")"
replay "$recording" de_DE -SimulatorReport "$work/ci/locale.xml"
printf 'expect label[0] "0.00"\ndump\nexpect label[0] "the signal comes first" within 86400\nexpect no-alert\n' \
    >"$work/ci/held.script"
"$program" -AppleLocale en_US -SimulatorDisplay headless -SimulatorScript "$work/ci/held.script" \
    -SimulatorReport "$work/ci/held.xml" >"$work/ci/held.out" 2>&1 &
program_pid=$!
waits_for "$work/ci/held.out" "^window "
kill -TERM "$program_pid"
wait_for_end 20 "the run did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the run ended by SIGTERM exited with status $status"
for run in "pass tests=7 failures=0 skipped=0" "typo tests=7 failures=1 skipped=5" \
    "locale tests=7 failures=1 skipped=3" "held tests=3 failures=0 skipped=2"; do
    report=${run%% *} want=${run#* }
    got=$(python3 "$counts" "$work/ci/$report.xml" 2>&1) || fail "the $report report does not read as JUnit XML: $got"
    [ "$got" = "$want" ] || fail "the $report report counts $got, not $want"
done
grep -qF 'name="line 10: expect entry[1]"' "$work/ci/typo.xml" || fail "the failed case is not named by its line"
grep -qF "message=\"$work/ci/typo.script:10: expected entry[1] &quot;word&quot;" "$work/ci/typo.xml" ||
    fail "the failed case does not carry the failure line: $(cat "$work/ci/typo.xml")"
finish "the session recorded, replayed headless, and its failures and reports as CI sees them"
