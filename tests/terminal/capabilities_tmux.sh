#!/bin/sh
# TavreliOS on terminals of other kinds and locales, in a tmux server of its own, the bytes it writes
# recorded: under LANG=C on a VT100 nothing beyond ASCII (the terminal's own line drawing instead);
# on the Linux console, with its eight colours, no text in its background's colour; and mouse
# reports asked for in SGR's form, a click past column 223 landing on the button there.
# Usage: capabilities_tmux.sh TAVRELIOS
set -u
app=$1
name=capabilities_tmux keep_going=yes
. "$(dirname "$0")/../support/whole_process.sh"
recorded="$work/recorded"

# launch COLUMNS ROWS ENVIRONMENT...: the app alone in the pane, what it writes recorded.
launch() {
    tm resize-window -t app -x "$1" -y "$2"
    shift 2
    : >"$recorded"
    tm pipe-pane -t app
    tm pipe-pane -t app "cat >>'$recorded'"
    tm respawn-pane -k -t app "env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_CTYPE $* '$app' -SimulatorDisplay terminal -SimulatorClock 09:41; sleep 600"
    for text in First Second Third 0.00 "Show alert"; do
        within shows "$text" || fail "the page never showed \"$text\""
    done
}

tmux_session 80 24 "sleep 600"

case=vt100
context=$case
launch 80 24 LANG=C TERM=vt100
# Typed text beyond ASCII is shown by stand-ins too; the focus mark, the slider and the key line's
# dots are the terminal's own.
tm send-keys -t app Tab
tm send-keys -t app -l "é日"
within shows "[??? " || fail "the typed text's stand-ins are not shown"
tm send-keys -t app Tab Tab Tab
within shows ">qq\`q" || fail "the focused slider is not drawn with the terminal's line drawing"
python3 - "$recorded" <<'PY' || fail "the output is not ASCII with the line-drawing set shifted in"
import sys
data = open(sys.argv[1], "rb").read()
beyond = [b for b in data if b >= 0x80]
if beyond:
    sys.exit("%d bytes beyond ASCII, the first at %d" % (len(beyond), data.index(bytes([beyond[0]]))))
# The VT100's line drawing: G1 designated as it, shifted in (SO) for the track and out (SI) again.
if b"\x1b)0" not in data or b"\x0eqq" not in data or b"\x0f" not in data:
    sys.exit("no line drawing through the alternate character set")
PY

case=linux
context=$case
launch 80 24 LANG=C.UTF-8 TERM=linux
tm capture-pane -p -e -t app >"$work/cells"
python3 - "$work/cells" <<'PY' || fail "a text has its background's colour"
import re, sys
# The Linux console's own colours: light grey on black.
DEFAULT_FG, DEFAULT_BG = 7, 0
fg, bg, reverse = DEFAULT_FG, DEFAULT_BG, False
same = []
for number, line in enumerate(open(sys.argv[1], encoding="utf-8").read().split("\n")):
    for token in re.findall(r"\x1b\[[0-9;]*m|.", line):
        if token.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in token[2:-1].split(";")]
            for code in codes:
                if code == 0:
                    fg, bg, reverse = DEFAULT_FG, DEFAULT_BG, False
                elif code == 7:
                    reverse = True
                elif code == 27:
                    reverse = False
                elif 30 <= code <= 37:
                    fg = code - 30
                elif code == 39:
                    fg = DEFAULT_FG
                elif 40 <= code <= 47:
                    bg = code - 40
                elif code == 49:
                    bg = DEFAULT_BG
        elif not token.isspace() and fg == bg:
            same.append("%r on row %d (colour %d)" % (token, number, fg))
if same:
    sys.exit("; ".join(same[:5]))
PY

# 460 columns put the centre of the page, and the button, past column 223.
case=sgr-mouse
context=$case
launch 460 24 LANG=C.UTF-8 TERM=tmux-256color
grep -qF "$(printf '\033[?1006h')" "$recorded" || fail "SGR mouse reports were not asked for"
line=$(pane | grep -n "Show alert" | head -n 1)
row=${line%%:*}
column=$(printf '%s\n' "${line#*:}" | awk '{ print index($0, "Show alert") + 4 }')
[ "$column" -gt 223 ] || fail "the button is at column $column, not past 223"
tm send-keys -t app -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$column" "$row" "$column" "$row")"
within shows "You tapped Show alert." || fail "a click at column $column did not press the button"

finish "all terminal capability checks passed"
