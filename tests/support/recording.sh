# Sourced by the tests that record a person's session, after the file that gives $work and `fail`;
# set `program` first. Gives `check_session FILE DISPLAY VALUE READOUT`: the file holds the session
# both tests give (tap the first entry, type, tab, type, drag the slider to VALUE, tap the button,
# Return), recorded on that display, and the page it left with READOUT on the label;
# `replay FILE LOCALE [ARGUMENTS...]`, which runs the recording headless under the locale and
# leaves its exit status in $status, its standard error in $work/replay.err; and
# `check_replays FILE`: the recording passes under the locale it was recorded in (en_US) and
# fails on the slider's readout under de_DE, whose decimal separator is a comma (its expect line
# says the readout as en_US shows it).
check_session() {
    cat >"$work/expected" <<EXPECTED
# recorded by TavreliOS $("$program" --version | sed 's/^TavreliOS //') on the $2 display under the locale en_US; replay with -AppleLocale en_US -SimulatorScript FILE
tap entry[0] at 0
type "hello"
key Tab
type "world"
slide slider[0] $3
tap button[0]
key Return
expect entry[0] "hello"
expect entry[1] "world"
expect entry[2] ""
expect label[0] "$4"
expect slider[0] $3
expect button[0] "Show alert"
expect no-alert
EXPECTED
    diff "$work/expected" "$1" >"$work/diff" || fail "the recording is not the session: $(cat "$work/diff")"
}

replay() {
    replayed=$1 locale=$2
    shift 2
    "$program" -AppleLocale "$locale" -SimulatorDisplay headless -SimulatorScript "$replayed" "$@" \
        >"$work/replay.out" 2>"$work/replay.err"
    status=$?
}

check_replays() {
    replay "$1" en_US
    [ "$status" -eq 0 ] || fail "the recording replayed headless exited with $status: $(cat "$work/replay.err")"
    readout=$(sed -n 's/^expect label\[0\] "\([0-9]*\.[0-9]*\)"$/\1/p' "$1")
    [ -n "$readout" ] || fail "the recording expects no readout with a decimal point: $(cat "$1")"
    replay "$1" de_DE
    [ "$status" -eq 1 ] || fail "the recording replayed under de_DE exited with $status, not 1"
    grep -qF "expected label[0] \"$readout\", got \"$(echo "$readout" | tr . ,)\"" "$work/replay.err" ||
        fail "the replay under de_DE did not fail on the readout: $(cat "$work/replay.err")"
}
