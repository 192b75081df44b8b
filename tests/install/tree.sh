# Sourced by the tests that run the program from an installed tree. Before sourcing, set `name` (how
# failures start). Gives: $work, a folder removed at exit, and $elsewhere in it, the unrelated
# folder the program is started from; $failures and `fail`; `run PROGRAM ARGS...`, which runs the
# program (under $emulator, when set) from $elsewhere with the loader saying which files it loads
# into $work/loaded, keeping standard output, standard error and the status in $work/out,
# $work/err and $status; `loaded_only_from ROOT WHAT`, which checks that each of the program's own
# libraries and modules that the last run loaded came from ROOT; `expect_page_run PROGRAM`, a
# headless script on the installed program; `png_size FILE`; and `depends_closure`, the packages
# that a Depends field leads to on this machine.
work=$(mktemp -d)
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
failures=0
emulator=${emulator:-}

cleanup_tree() { rm -rf "$work"; }
trap cleanup_tree EXIT INT TERM

fail() {
    echo "FAIL ($name): $*"
    failures=$((failures + 1))
}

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

# Width and height from a PNG's header chunk.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures checks failed"
        exit 1
    fi
    echo "$name: all checks passed"
}

# installed_instance NAME ARCHITECTURE: NAME:ARCHITECTURE, or NAME:all, as installed on this machine,
# else an installed package of that architecture (or all) that provides NAME; nothing when none is.
installed_instance() {
    for instance in "$1:$2" "$1:all"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$instance" 2>/dev/null)" = installed ] &&
            { echo "$instance"; return; }
    done
    dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture} ${Provides}\n' |
        awk -v name="$1" -v arch="$2" '$1 == "installed" && ($2 ~ ":" arch "$" || $2 ~ ":all$") {
            for (i = 3; i <= NF; i++) { sub(/,$/, "", $i); if ($i == name) { print $2; exit } } }'
}

# depends_closure ARCHITECTURE DEPENDS: every package that a package with that Depends field needs,
# directly or through another, as this machine has them installed (each alternative the first one
# installed), one NAME:ARCHITECTURE a line; one that is not installed fails. Call it with its output
# redirected, not in $(...), so that a failure counts.
depends_closure() {
    closure_arch=$1
    pending=$2
    seen=" "
    while [ -n "$(echo "$pending" | tr -d ' ,')" ]; do
        next=""
        for group in $(echo "$pending" | sed 's/([^)]*)//g; s/:any//g; s/ //g' | tr ',' ' '); do
            chosen=""
            for alternative in $(echo "$group" | tr '|' ' '); do
                chosen=$(installed_instance "$alternative" "$closure_arch")
                [ -n "$chosen" ] && break
            done
            [ -n "$chosen" ] || { fail "$group is needed but not installed for $closure_arch" >&2; continue; }
            case "$seen" in *" $chosen "*) continue ;; esac
            seen="$seen$chosen "
            echo "$chosen"
            next="$next,$(dpkg-query -W -f='${Pre-Depends},${Depends}' "$chosen")"
        done
        pending=$next
    done
}
