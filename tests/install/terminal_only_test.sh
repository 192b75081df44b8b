#!/bin/sh
# What `apt-get install --no-install-recommends tavrelios` leaves, in a clean root: the main package
# unpacked with dpkg-deb -x, beside the files of every package that its Depends leads to (copied
# from this machine's installed copies, as dpkg lists them) and the terminal descriptions of
# ncurses-base, which every Debian system has (it is essential). In that root, entered with unshare
# --root in a mount namespace of its own (its /proc and /dev only there), the headless and terminal
# displays run, the terminal one in tmux from the keyboard; the window display names the package
# that brings it. Needs root (chroot, mount); says so and is skipped without it.
# Usage: terminal_only_test.sh BUILD_FOLDER VERSION ARCHITECTURE PRIVATE_FOLDER
set -u
build=$1
version=$2
architecture=$3
private=$4
name="terminal-only install"
. "$(dirname "$0")/tree.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "$name: skipped: a chroot needs root"
    exit 77
fi

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb="$work/packages/tavrelios_${version}_$architecture.deb"
root="$work/root"
mkdir "$root"
# The root's top folders as this machine has them (merged /usr: /lib a link to usr/lib).
for top in bin sbin lib lib32 lib64 libx32; do
    [ -L "/$top" ] && mkdir -p "$root/$(readlink "/$top")" && ln -s "$(readlink "/$top")" "$root/$top"
done
dpkg-deb -x "$deb" "$root"
depends_closure "$architecture" "$(dpkg-deb -f "$deb" Depends)" >"$work/closure"
echo "$name: tavrelios and $(tr '\n' ' ' <"$work/closure")"
for package in $(cat "$work/closure") ncurses-base:all; do
    dpkg-query -L "$package" | while read -r path; do
        [ -d "$path" ] && [ ! -L "$path" ] && continue
        [ -e "$path" ] || [ -L "$path" ] || continue
        (cd / && cp -a --parents "${path#/}" "$root") || fail "cannot copy $path of $package"
    done
done
find "$root" -name 'libSDL2*' -o -name 'libX11.so*' -o -name 'libharfbuzz.so*' -o -name 'libTavrelWindowDisplay.so' >"$work/graphics"
[ -s "$work/graphics" ] && fail "the root has the graphics stack: $(cat "$work/graphics")"
mkdir -p "$root/proc" "$root/dev" "$root/tmp" "$root/elsewhere"

# in_root COMMAND...: runs it in the root (which has no shell), from /elsewhere, with a /proc of its
# own and this machine's /dev (the terminal), mounted where no one outside the namespace sees them.
cat >"$work/in_root" <<SCRIPT
#!/bin/sh
exec unshare --mount --fork sh -c 'mount -t proc proc "\$0/proc" && mount --rbind /dev "\$0/dev" &&
    exec unshare --root="\$0" --wd=/elsewhere "\$@"' "$root" "\$@"
SCRIPT
chmod +x "$work/in_root"
in_root() { "$work/in_root" "$@"; }
printf 'slide slider[0] 0.5\nexpect label[0] "0,50"\ndump\n' >"$root/elsewhere/s"
in_root /usr/bin/TavreliOS -AppleLocale de_DE -SimulatorDisplay headless -SimulatorScript s >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the headless script ended with status $status: $(cat "$work/err")"
grep -qxF '  label[0] text="0,50"' "$work/out" || fail "the dump lacks the readout: $(cat "$work/out")"

in_root /usr/bin/TavreliOS -SimulatorDisplay window >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "the window display asked for ended with status $status"
grep -qF "no window display (its module /usr/$private/displays/libTavrelWindowDisplay.so is not there: the package tavrelios-window installs it)" "$work/err" ||
    fail "the window display does not name its package: $(cat "$work/err")"

# The terminal display in a tmux server of its own, used from the keyboard and ended with Ctrl+C.
socket="tavrel-terminal-only-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null; cleanup_tree' EXIT INT TERM
within() {
    tries=100
    while ! "$@"; do
        tries=$((tries - 1))
        [ $tries -le 0 ] && return 1
        sleep 0.1
    done
}
shows() { tm capture-pane -p -t app | grep -qF -- "$1"; }
tm new-session -d -s app -x 100 -y 40 \
    "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color '$work/in_root' /usr/bin/TavreliOS -AppleLocale en_US -SimulatorDisplay terminal; echo \"exit status \$?\"; exec sleep 60" ||
    fail "tmux did not start"
within shows "Show alert" || fail "the terminal display did not show the page"
tm send-keys -t app Tab
tm send-keys -t app -l "terminal only"
within shows "terminal only" || fail "the typed text did not show"
tm send-keys -t app C-c
within shows "exit status 0" || fail "Ctrl+C did not end the program with status 0"
if [ "$failures" -ne 0 ]; then
    echo "--- the pane:"
    tm capture-pane -p -t app
fi
tm kill-server 2>/dev/null

finish
