#!/bin/sh
# The program as `make install` leaves it: installed from the build tree into a temporary DESTDIR
# under a prefix of its own, then only that copy is run, from an unrelated folder: --version, a
# headless script, the window display offscreen with a screenshot, the terminal display in tmux,
# the manual page with man -l, the desktop entry, and the tree moved to another prefix. Nothing of
# the build tree is removed; the loader's own account shows that nothing of it is used.
# Usage: install_test.sh BUILD_FOLDER VERSION PRIVATE_FOLDER (relative to the prefix)
set -u
build=$1
version=$2
private=$3
name=install
. "$(dirname "$0")/tree.sh"

root="$work/root"
prefix=/opt/tavrelios-test
tree="$root$prefix"
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
program="$tree/bin/TavreliOS"
[ -L "$program" ] || fail "bin/TavreliOS is not the link to the program"
[ -x "$tree/$private/TavreliOS" ] || fail "the program is not in $private"
for binary in "$tree/$private/TavreliOS" "$tree/$private"/displays/*.so "$tree/$private/libPlatformCore.so"; do
    readelf -d "$binary" | grep -F "$build" && fail "$binary names the build tree in its dynamic section"
done

run "$program" --version
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "TavreliOS $version" ] ||
    fail "--version printed '$(cat "$work/out")' with status $status"

expect_page_run "$program"
loaded_only_from "$tree" headless

# The window display on SDL's offscreen driver: its module, its fonts, a screenshot of the page.
printf 'slide slider[0] 0.25\nexpect label[0] "0.25"\nscreenshot page.png\n' >"$elsewhere/w"
export SDL_VIDEODRIVER=offscreen
run "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript w
unset SDL_VIDEODRIVER
[ "$status" -eq 0 ] || fail "the window script ended with status $status: $(cat "$work/err")"
loaded_only_from "$tree" window
grep -q "calling init: $tree/$private/displays/libTavrelWindowDisplay.so" "$work/loaded" ||
    fail "the window display's module was not loaded from the installed tree"
if [ -f "$elsewhere/page.png" ]; then
    [ "$(png_size "$elsewhere/page.png")" = 750x1334 ] || fail "the screenshot is $(png_size "$elsewhere/page.png")"
    # Kept for a look: TAVREL_KEEP_SCREENSHOT=FILE
    [ -n "${TAVREL_KEEP_SCREENSHOT:-}" ] && cp "$elsewhere/page.png" "$TAVREL_KEEP_SCREENSHOT"
else
    fail "no screenshot was saved"
fi

# The accessibility bridge asked for: its module loads from the installed tree, and with no
# accessibility bus to join (none announced; no session bus, which nothing may start) it says so
# and the app goes on.
export SDL_VIDEODRIVER=offscreen
run env -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=disabled: "$program" -AppleLocale en_US \
    -SimulatorDisplay window -SimulatorAccessibility on -SimulatorScript w
unset SDL_VIDEODRIVER
[ "$status" -eq 0 ] || fail "the window script with accessibility on ended with status $status: $(cat "$work/err")"
loaded_only_from "$tree" accessibility
grep -q "calling init: $tree/$private/displays/libTavrelAccessibility.so" "$work/loaded" ||
    fail "the accessibility module was not loaded from the installed tree"
grep -qF "accessibility: no accessibility bus could be joined; nothing is published" "$work/err" ||
    fail "no word of the missing accessibility bus: $(cat "$work/err")"

# The terminal display in a tmux server of its own, used from the keyboard and ended with Ctrl+C;
# the process's own map of files shows where its module came from.
socket="tavrel-install-test-$$"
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
    "cd '$elsewhere' && env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color sh -c 'echo \$\$ >pid; exec \"$program\" -AppleLocale en_US -SimulatorDisplay terminal'; echo \"exit status \$?\"; exec sleep 60" ||
    fail "tmux did not start"
within shows "Show alert" || fail "the terminal display did not show the page"
pid=$(cat "$elsewhere/pid" 2>/dev/null)
module=$(grep -o '/[^ ]*libTavrelTerminalDisplay.so' "/proc/$pid/maps" 2>/dev/null | sort -u)
[ "$module" = "$tree/$private/displays/libTavrelTerminalDisplay.so" ] ||
    fail "the terminal display's module came from '$module'"
tm send-keys -t app Tab
tm send-keys -t app -l "installed"
within shows "installed" || fail "the typed text did not show"
tm send-keys -t app C-c
within shows "exit status 0" || fail "Ctrl+C did not end the program with status 0"
if [ "$failures" -ne 0 ]; then
    echo "--- the pane:"
    tm capture-pane -p -t app
fi
tm kill-server 2>/dev/null

# The manual page as man shows it: no complaint from the formatter, every section, the real folder.
page="$tree/share/man/man1/TavreliOS.1.gz"
MANWIDTH=100 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || fail "man -l failed"
[ -s "$work/man.err" ] && fail "man warns: $(cat "$work/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS SCRIPTS "EXIT STATUS" ENVIRONMENT FILES; do
    grep -qx "$heading" "$work/man" || fail "the manual page has no section $heading"
done
for text in "--version" "-SimulatorDisplay display" "Window display" "Terminal display" "prefix/$private/" \
    "TavreliOS $version" "XDG_CACHE_HOME" "\$XDG_CACHE_HOME/TavreliOS/compose/" "tavrelios-window"; do
    grep -qF -- "$text" "$work/man" || fail "the manual page does not say \"$text\""
done

desktop-file-validate "$tree/share/applications/TavreliOS.desktop" || fail "the desktop entry does not validate"
grep -qx "Exec=TavreliOS" "$tree/share/applications/TavreliOS.desktop" || fail "the desktop entry runs another command"
[ -s "$tree/share/icons/hicolor/scalable/apps/TavreliOS.svg" ] || fail "no scalable icon"
for size in 256x256 64x64; do
    icon="$tree/share/icons/hicolor/$size/apps/TavreliOS.png"
    [ -s "$icon" ] && [ "$(png_size "$icon")" = "$size" ] || fail "no $size icon"
done

# Under another prefix the tree still works; without a module, what wanted it names the file and
# the package that installs it.
moved="$work/moved"
mv "$tree" "$moved"
expect_page_run "$moved/bin/TavreliOS"
loaded_only_from "$moved" "moved tree"
rm "$moved/$private/displays/libTavrelAccessibility.so"
export SDL_VIDEODRIVER=offscreen
run "$moved/bin/TavreliOS" -AppleLocale en_US -SimulatorDisplay window -SimulatorAccessibility on -SimulatorScript w
unset SDL_VIDEODRIVER
[ "$status" -eq 0 ] || fail "the window without the accessibility module ended with status $status: $(cat "$work/err")"
grep -qF "accessibility: no accessibility module ($moved/$private/displays/libTavrelAccessibility.so is not there: the package tavrelios-window installs it); nothing is published" "$work/err" ||
    fail "the missing accessibility module is not named with its package: $(cat "$work/err")"
rm "$moved/$private/displays/libTavrelWindowDisplay.so"
run "$moved/bin/TavreliOS" -SimulatorDisplay window
[ "$status" -eq 2 ] || fail "a window display without its module ended with status $status"
grep -qF "no window display (its module $moved/$private/displays/libTavrelWindowDisplay.so is not there: the package tavrelios-window installs it); use headless" "$work/err" ||
    fail "the missing module is not named with its package: $(cat "$work/err")"

finish
