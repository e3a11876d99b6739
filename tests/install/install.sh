#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the two programs
# under bin/, runnable, and a desktop entry that desktop-file-validate accepts.
# Usage: tests/install/install.sh BUILD_DIR
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
check_that "bin/SliderExample is installed and runnable" test -x "$prefix/bin/SliderExample"
check_that "bin/tarvello-mixer too" test -x "$prefix/bin/tarvello-mixer"
mixer_entry=$prefix/share/applications/example.kelvesh.TarvelloMixer.desktop
check_that "the mixer's desktop entry is valid" desktop-file-validate "$mixer_entry"
check_that "the mixer's AppStream metadata is valid" \
    appstreamcli validate --no-net "$prefix/share/metainfo/example.kelvesh.TarvelloMixer.metainfo.xml"
check_equal "bin/slider-trace is installed and runs" "300,193,193,rest" \
    "$("$prefix/bin/slider-trace" press 200 @0 | tail -n 1)"
entry=$prefix/share/applications/example.kelvesh.Tarvello.desktop
check_that "the desktop entry is installed" test -f "$entry"
check_that "the desktop entry is valid" desktop-file-validate "$entry"
check_that "the desktop entry is named Tarvello" grep -qx 'Name=Tarvello' "$entry"
check_none "the desktop entry names no icon" "$(grep '^Icon=' "$entry")"
check_that "a launcher ties the window to its entry" grep -qx 'StartupWMClass=SliderExample' "$entry"
metainfo=$prefix/share/metainfo/example.kelvesh.Tarvello.metainfo.xml
check_that "the AppStream metadata is valid" appstreamcli validate --no-net "$metainfo"
check_that "it launches the desktop entry" grep -q '<launchable type="desktop-id">example.kelvesh.Tarvello.desktop' "$metainfo"
for page in SliderExample slider-trace tarvello-mixer; do
    check_none "man $page renders without warnings" \
        "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check_equal "slider-trace --version gives the project's" "slider-trace $version" \
    "$("$prefix/bin/slider-trace" --version)"
check_equal "and tarvello-mixer --version" "tarvello-mixer $version" \
    "$("$prefix/bin/tarvello-mixer" --version)"
check_that "tarvello-mixer --help names its options" \
    bash -c "'$prefix/bin/tarvello-mixer' --help | grep -q -- --config"
finish
