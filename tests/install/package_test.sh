#!/bin/sh
# The Debian packages of this build, made twice with cpack into two temporary folders a second apart
# and compared byte for byte; their control fields and files read with dpkg-deb, the copyright
# file's fields, lintian, desktop-file-validate and appstreamcli; the main package's Depends, as far
# as this machine's packages lead, free of the graphics stack; the packages unpacked with dpkg-deb -x
# into temporary roots (never installed into the machine) and run from there, from an unrelated
# folder, under the emulator in a cross build: --version, a headless script, the window display
# offscreen with a screenshot, and the main package alone saying which package the window needs.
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

packages="tavrelios tavrelios-window"
for run in first second; do
    [ "$run" = second ] && sleep 1.1
    cpack --config "$build/CPackConfig.cmake" -B "$work/$run" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; exit 1; }
done
for package in $packages; do
    deb="$work/first/${package}_${version}_$architecture.deb"
    [ -f "$deb" ] || { echo "FAIL: cpack made no $deb"; ls "$work/first"; exit 1; }
    cmp "$deb" "$work/second/${package}_${version}_$architecture.deb" ||
        fail "$package: two package builds of the same commit differ"
done
main="$work/first/tavrelios_${version}_$architecture.deb"
window="$work/first/tavrelios-window_${version}_$architecture.deb"

# Every time in the packages is the last commit's (or SOURCE_DATE_EPOCH, when set).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
for deb in "$main" "$window"; do
    times=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
    [ "$times" = "$(date -u -d "@$epoch" '+%F %T')" ] || fail "$(basename "$deb") has times $times, not the last commit's"
done

field() { dpkg-deb -f "$1" "$2"; }
# The project, unless the build was configured with a maintainer of its own.
maintainer=${TAVREL_PACKAGE_MAINTAINER:-The TavreliOS project <tavrelios@tavrelios.invalid>}
names() { field "$1" "$2" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -v '^$'; }
for deb in "$main" "$window"; do
    dpkg-deb -I "$deb"
    [ "$(field "$deb" Version)" = "$version" ] || fail "$deb: Version is '$(field "$deb" Version)'"
    [ "$(field "$deb" Architecture)" = "$architecture" ] || fail "$deb: Architecture is '$(field "$deb" Architecture)'"
    [ "$(field "$deb" Maintainer)" = "$maintainer" ] || fail "$deb: Maintainer is '$(field "$deb" Maintainer)'"
    [ "$(field "$deb" Source)" = tavrelios ] || fail "$deb: Source is '$(field "$deb" Source)'"
done
[ "$(field "$main" Package)" = tavrelios ] || fail "Package is '$(field "$main" Package)'"
[ "$(field "$window" Package)" = tavrelios-window ] || fail "Package is '$(field "$window" Package)'"

# The program, its core and the terminal display link the C++ and C libraries, ICU and ncurses; the
# window display and its bridge the graphics stack, found through dpkg-shlibdeps, and the fonts.
graphics='libsdl2.*|libx11.*|libxcb.*|libwayland.*|libharfbuzz.*|libfreetype.*|libfontconfig.*|libpng.*|libatk.*|libatspi.*|libglib.*|libgl1|libegl.*|libdrm.*|fonts-.*'
names "$main" Depends >"$work/depends"
for package in libc6 'libstdc\+\+6' libgcc-s1 'libicu[0-9]+' libncursesw6 libtinfo6; do
    grep -qxE "$package" "$work/depends" || fail "tavrelios: Depends lacks $package"
done
grep -xE "$graphics" "$work/depends" && fail "tavrelios: Depends names the graphics stack"
# The markup parser and the stack traces are linked in (a launch maps two libraries fewer).
grep -xE 'libpugixml.*|libboost-stacktrace.*' "$work/depends" && fail "tavrelios: Depends names a library linked in"
[ "$(field "$main" Recommends)" = tavrelios-window ] || fail "tavrelios: Recommends is '$(field "$main" Recommends)'"
# Without recommended packages an install holds what Depends leads to: no X11, no SDL.
depends_closure "$architecture" "$(field "$main" Depends)" >"$work/closure"
echo "tavrelios: Depends leads to $(tr '\n' ' ' <"$work/closure")"
grep -E "^($graphics):" "$work/closure" && fail "tavrelios: what Depends leads to has the graphics stack"

field "$window" Depends | grep -qE "(^|, )tavrelios \(= $version\)(,|$)" || fail "tavrelios-window: Depends lacks tavrelios (= $version)"
names "$window" Depends >"$work/window-depends"
for package in 'libsdl2-2\.0-0' libharfbuzz0b libfreetype6 libfontconfig1 'libpng16.*' libx11-6 \
    'libatk-bridge2\.0-0' 'libatk1\.0-0' 'libglib2\.0-0' fonts-dejavu-core libc6 'libstdc\+\+6' 'libicu[0-9]+'; do
    grep -qxE "$package" "$work/window-depends" || fail "tavrelios-window: Depends lacks $package"
done
for package in fonts-wqy-microhei fonts-noto-color-emoji fonts-noto-core libdecor-0-plugin-1-cairo; do
    names "$window" Recommends | grep -qx "$package" || fail "tavrelios-window: Recommends lacks $package"
done

# Exactly these files in each package, no more.
listing() {
    dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' | grep -v '^$' | sort
}
with_folders() {
    awk -F/ '{ path = $1; print path; for (i = 2; i <= NF; i++) { path = path "/" $i; print path } }' | sort -u
}
listing "$main" >"$work/files"
{
    echo usr/bin/TavreliOS
    for file in TavreliOS libPlatformCore.so displays/libTavrelTerminalDisplay.so; do
        echo "usr/$private/$file"
    done
    echo usr/share/doc/tavrelios/changelog.gz
    echo usr/share/doc/tavrelios/copyright
    echo usr/share/man/man1/TavreliOS.1.gz
} | with_folders >"$work/expected"
diff "$work/expected" "$work/files" >"$work/files.diff" || fail "tavrelios: the files differ (- expected, + packaged): $(cat "$work/files.diff")"
listing "$window" >"$work/files"
{
    for file in displays/libTavrelAccessibility.so displays/libTavrelWindowDisplay.so; do
        echo "usr/$private/$file"
    done
    echo usr/share/applications/TavreliOS.desktop
    echo usr/share/doc/tavrelios-window/changelog.gz
    echo usr/share/doc/tavrelios-window/copyright
    echo usr/share/icons/hicolor/256x256/apps/TavreliOS.png
    echo usr/share/icons/hicolor/64x64/apps/TavreliOS.png
    echo usr/share/icons/hicolor/scalable/apps/TavreliOS.svg
    echo usr/share/lintian/overrides/tavrelios-window
    echo usr/share/metainfo/invalid.tavrelios.TavreliOS.metainfo.xml
} | with_folders >"$work/expected"
diff "$work/expected" "$work/files" >"$work/files.diff" || fail "tavrelios-window: the files differ (- expected, + packaged): $(cat "$work/files.diff")"

# No source or build folder in the binaries, debug information included (from which the stripped
# ones and their build ids come): the folders are mapped away at compile time, so the packages do
# not depend on where the tree was. GCC 12 does not map the file names that the sanitizers' checks
# carry, so a sanitized build (never a packaged one) keeps them.
if [ -n "${TAVREL_SANITIZED:-}" ]; then
    echo "$name: a sanitized build: its binaries are not checked for the source and build folders"
else
    source=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
    for binary in "$build/TavreliOS" "$build/libPlatformCore.so" "$build"/displays/*.so; do
        grep -qaF -e "$source" -e "$(cd "$build" && pwd -P)" "$binary" && fail "$binary names the source or build folder"
    done
fi

root="$work/root"
dpkg-deb -x "$main" "$root"
dpkg-deb -x "$window" "$root"

# The copyright file, machine-readable: the format, our licence for everything, and a text for each
# licence that a paragraph names (the libraries linked into the program and the core).
for package in $packages; do
    copyright="$root/usr/share/doc/$package/copyright"
    [ -f "$copyright" ] || { fail "$package has no copyright file"; continue; }
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "$package: the copyright file is not in the machine-readable format"
    # Each paragraph on one line: its fields joined by tabs.
    awk 'BEGIN { RS = ""; FS = "\n" } { line = $1; for (i = 2; i <= NF; i++) line = line "\t" $i; print line }' \
        "$copyright" >"$work/paragraphs"
    grep -q '^Files: \*	Copyright: [0-9-]* The TavreliOS authors	License: Expat$' "$work/paragraphs" ||
        fail "$package: no Files: * paragraph of the TavreliOS authors under Expat"
    grep -q '^Format: .*	Upstream-Name: TavreliOS	' "$work/paragraphs" || fail "$package: no Upstream-Name"
    named=$(grep '^Files: ' "$work/paragraphs" | tr '\t' '\n' | sed -n 's/^License: //p' | sed 's/ and /\n/g' | sort -u)
    [ "$(echo "$named" | tr '\n' ' ')" = "BSD-3-clause BSL-1.0 Expat " ] || fail "$package: the licences named are $named"
    for licence in $named; do
        grep -q "^License: $licence	 [^	]" "$work/paragraphs" || fail "$package: no text of the licence $licence"
    done
done

# lintian with every check on: no error and no warning. The one override the window's package ships
# is for a command in the package it depends on (usr/share/lintian/overrides/tavrelios-window).
# Lintian leaves its caches in TMPDIR: the test's own folder takes them.
TMPDIR="$work" lintian --display-info --display-experimental --fail-on error,warning "$main" "$window" ||
    fail "lintian found errors or warnings"
desktop-file-validate "$root/usr/share/applications/TavreliOS.desktop" || fail "the desktop entry does not validate"
metainfo="$root/usr/share/metainfo/invalid.tavrelios.TavreliOS.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli does not validate the metainfo"
grep -qF '<launchable type="desktop-id">TavreliOS.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name the release $version"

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

# The main package alone: headless runs, and the window names the package that brings it.
alone="$work/alone"
dpkg-deb -x "$main" "$alone"
expect_page_run "$alone/usr/bin/TavreliOS"
loaded_only_from "$alone" "main package alone"
run "$alone/usr/bin/TavreliOS" -SimulatorDisplay window
[ "$status" -eq 2 ] || fail "the window display without its package ended with status $status"
grep -qF "$alone/usr/$private/displays/libTavrelWindowDisplay.so is not there: the package tavrelios-window installs it" "$work/err" ||
    fail "the missing window display does not name its package: $(cat "$work/err")"

finish "all checks passed"
