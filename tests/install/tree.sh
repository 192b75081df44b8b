# Sourced by the tests that run the program from an installed tree, after `name` is set (how
# failures start). Sources the shell tests' helpers (tests/support/whole_process.sh), failures
# counted and the test going on, and gives: $elsewhere, the unrelated folder in $work that the
# program is started from; `run PROGRAM ARGS...`, which runs the program (under $emulator, when
# set) from $elsewhere with the loader saying which files it loads into $work/loaded, keeping
# standard output, standard error and the status in $work/out, $work/err and $status;
# `loaded_only_from ROOT WHAT`, which checks that each of the program's own libraries and modules
# that the last run loaded came from ROOT; and `expect_page_run PROGRAM`, a headless script on the
# installed program.
keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
emulator=${emulator:-}

# Each failure says what it needs of the last run.
show_state() { :; }

run() {
    rm -f "$work"/loaded.*
    # shellcheck disable=SC2086
    (cd "$elsewhere" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" $emulator "$@" >"$work/out" 2>"$work/err")
    status=$?
    cat "$work"/loaded.* >"$work/loaded" 2>/dev/null
}

# The loader names each object it initialises; those of the program are the core and the modules.
loaded_only_from() {
    own=$(sed -n 's/.*calling init: //p' "$work/loaded" | grep -E 'libPlatformCore|libTavrel' | sort -u)
    [ -n "$own" ] || { fail "$2: the loader named none of the program's libraries"; return; }
    echo "$own" | grep -q libPlatformCore || fail "$2: the core library was not loaded: $own"
    outside=$(echo "$own" | grep -v "^$1/")
    [ -z "$outside" ] || fail "$2: loaded from outside $1: $outside"
}

expect_page_run() {
    printf 'slide slider[0] 0.5\nexpect label[0] "0,50"\ndump\n' >"$elsewhere/s"
    run "$1" -AppleLocale de_DE -SimulatorDisplay headless -SimulatorScript s
    [ "$status" -eq 0 ] || fail "the headless script ended with status $status: $(cat "$work/err")"
    grep -qxF '  label[0] text="0,50"' "$work/out" || fail "the dump lacks the readout: $(cat "$work/out")"
}
