#!/bin/sh
# The Debian package of this build: made with cpack into a temporary folder, its control fields and
# files read with dpkg-deb, checked with lintian and desktop-file-validate, unpacked with dpkg-deb -x
# into a temporary root (never installed into the machine) and run from there, from an unrelated
# folder, under the emulator in a cross build: --version, a headless script, the window display
# offscreen with a screenshot.
# Usage: package_test.sh BUILD_FOLDER VERSION ARCHITECTURE PRIVATE_FOLDER [EMULATOR...]
set -u
build=$1
version=$2
architecture=$3
private=$4
shift 4
emulator="$*"
name="package $architecture"
. "$(dirname "$0")/tree.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb="$work/packages/tavrelios_${version}_$architecture.deb"
[ -f "$deb" ] || { echo "FAIL: cpack made no $deb"; ls "$work/packages"; exit 1; }

dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavrelios ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# What the binaries link, as dpkg-shlibdeps found it, and the font the window display reads.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libc6 'libstdc\+\+6' 'libicu[0-9]+' 'libsdl2-2\.0-0' \
    'libharfbuzz0b' 'libfreetype6' libfontconfig1 'libpng16.*' libncursesw6 'libatk-bridge2\.0-0' \
    'libatk1\.0-0' 'libglib2\.0-0' fonts-dejavu-core; do
    echo "$depends" | grep -qxE "$package" || fail "Depends lacks $package"
done
# The markup parser and the stack traces are linked in (a launch maps two libraries fewer).
for package in 'libpugixml.*' 'libboost-stacktrace.*'; do
    echo "$depends" | grep -qxE "$package" && fail "Depends names $package, which is linked in"
done
for package in fonts-wqy-microhei fonts-noto-color-emoji fonts-noto-core; do
    field Recommends | tr ',' '\n' | sed 's/^ *//' | grep -qx "$package" || fail "Recommends lacks $package"
done

# Exactly the installed tree under /usr, no more.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' | grep -v '^$' | sort >"$work/files"
{
    echo usr/bin/TavreliOS
    for file in TavreliOS libPlatformCore.so displays displays/libTavrelAccessibility.so \
        displays/libTavrelTerminalDisplay.so displays/libTavrelWindowDisplay.so; do
        echo "usr/$private/$file"
    done
    echo "usr/$private"
    echo usr/share/applications/TavreliOS.desktop
    echo usr/share/doc/tavrelios/changelog.gz
    echo usr/share/icons/hicolor/256x256/apps/TavreliOS.png
    echo usr/share/icons/hicolor/scalable/apps/TavreliOS.svg
    echo usr/share/man/man1/TavreliOS.1.gz
} | awk -F/ '{ path = $1; print path; for (i = 2; i <= NF; i++) { path = path "/" $i; print path } }' |
    sort -u >"$work/expected"
diff "$work/expected" "$work/files" >"$work/files.diff" || fail "the files differ (- expected, + packaged): $(cat "$work/files.diff")"

# The findings that stay, each for its reason:
#   no-copyright-file: the project has not said under which licence it is given yet.
# Any other error or warning fails; information and experimental tags are shown.
# Lintian leaves its caches in TMPDIR: the test's own folder takes them.
TMPDIR="$work" lintian --display-info --display-experimental --fail-on error,warning \
    --suppress-tags no-copyright-file "$deb" || fail "lintian found errors or warnings"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/TavreliOS.desktop" || fail "the desktop entry does not validate"

program="$root/usr/bin/TavreliOS"
run "$program" --version
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "TavreliOS $version" ] ||
    fail "--version printed '$(cat "$work/out")' with status $status: $(cat "$work/err")"

expect_page_run "$program"
loaded_only_from "$root" headless

printf 'tap button[0]\nexpect alert "Alert" "You tapped Show alert." "OK"\nscreenshot alert.png\n' >"$elsewhere/w"
export SDL_VIDEODRIVER=offscreen
run "$program" -AppleLocale en_US -SimulatorDisplay window -SimulatorScript w
unset SDL_VIDEODRIVER
[ "$status" -eq 0 ] || fail "the window script ended with status $status: $(cat "$work/err")"
loaded_only_from "$root" window
[ -f "$elsewhere/alert.png" ] && [ "$(png_size "$elsewhere/alert.png")" = 750x1334 ] ||
    fail "no screenshot of 750x1334 pixels"

finish "all checks passed"
