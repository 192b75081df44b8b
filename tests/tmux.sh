# Sourced by the tests that drive a program in a tmux server of their own. Before sourcing, set
# `socket` (the server's name; it may be set later, before the first `tm`). Gives: $work, a folder
# removed at exit; `tm`, tmux on that server, which is killed at exit; $failures, counted by the test;
# and `within_seconds N COMMAND...`, which polls until the command succeeds, for at most N seconds.
work=$(mktemp -d)
failures=0

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    [ -n "$socket" ] && tm kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

within_seconds() {
    tries=$(($1 * 10))
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ $tries -le 0 ] && return 1
        sleep 0.1
    done
}
