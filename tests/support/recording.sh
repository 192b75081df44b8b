# Sourced by the tests that record a person's session, after the file that gives $work and `fail`;
# set `program` first. Gives `replay FILE LOCALE [ARGUMENTS...]`, which runs the recording headless
# under the locale and leaves its exit status in $status, its standard error in $work/replay.err;
# and `check_replays FILE`: the recording passes under the locale it was recorded in (en_US) and
# fails on the slider's readout under de_DE, whose decimal separator is a comma (its expect line
# says the readout as en_US shows it).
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
