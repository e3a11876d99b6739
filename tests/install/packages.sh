#!/usr/bin/env bash
# The Debian packages as a user and a packager meet them: lintian finds no error, the metadata
# and the desktop entry validate, and the programs unpacked into a scratch root run from there:
# the window under a real X server, closed as a user closes it, and slider-trace.
# Usage: tests/install/packages.sh PACKAGES_DIR CLOSE_REQUEST
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
packages=$1 close_request=$2
root=$(mktemp -d)
at_exit 'rm -rf "$root"'

program=$(ls "$packages"/tarvello_*.deb) development=$(ls "$packages"/librate-limited-fader-dev_*.deb)
runtime=$(ls "$packages"/librate-limited-fader0_*.deb) qml=$(ls "$packages"/qml6-module-ratelimitedfader_*.deb)
check_that "the four packages are built" test -f "$program" -a -f "$development" -a -f "$runtime" -a -f "$qml"
check_none "lintian reports no error" "$(lintian "$program" "$development" "$runtime" "$qml" 2>/dev/null | grep '^E:')"
check_none "nor a missing hardening, pedantic as it is about it" \
    "$(lintian --pedantic --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro \
        "$program" "$runtime" "$qml" 2>/dev/null)"
check_that "the QML module depends on the libraries" \
    bash -c "dpkg-deb -f '$qml' Depends | grep -q librate-limited-fader0"
check_that "the development package on Qt's" \
    bash -c "dpkg-deb -f '$development' Depends | grep -q qt6-declarative-dev"
check_that "the dependencies come from the binaries" \
    bash -c "dpkg-deb -f '$program' Depends | grep -q libqt6widgets6"
for package in "$program" "$development" "$runtime" "$qml"; do dpkg-deb -x "$package" "$root"; done
check_that "the desktop entry is valid" \
    desktop-file-validate "$root/usr/share/applications/example.kelvesh.Tarvello.desktop"
check_that "the AppStream metadata is valid" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/example.kelvesh.Tarvello.metainfo.xml"
check_equal "the unpacked slider-trace traces" "300,193,193,rest" \
    "$("$root/usr/bin/slider-trace" press 200 @0 | tail -n 1)"
# The wall panel's unit as systemd reads it: its keys, its commands, its manual page.
cp "$root/usr/lib/systemd/system/tarvello-kiosk.service" "$root/"
check_none "the kiosk's unit verifies" \
    "$(MANPATH="$root/usr/share/man" systemd-analyze verify "$root/tarvello-kiosk.service" 2>&1)"
# The safe output's user unit likewise, as a user's manager reads it, starting the unpacked
# program, which runs.
mkdir -m 700 "$root/runtime"
sed "s|/usr/bin/|$root/usr/bin/|" "$root/usr/lib/systemd/user/tarvello-safe-output.service" \
    >"$root/tarvello-safe-output.service"
check_none "the safe output's user unit verifies" \
    "$(XDG_RUNTIME_DIR="$root/runtime" MANPATH="$root/usr/share/man" \
        systemd-analyze --user verify "$root/tarvello-safe-output.service" 2>&1)"
check_that "the unpacked safe output runs" \
    bash -c "LD_LIBRARY_PATH='$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)' \
        '$root/usr/bin/tarvello-safe-output' --version | grep -q '^tarvello-safe-output '"
check_that "the session manager's script for the safe output is in the program's package" \
    test -f "$root/usr/share/wireplumber/scripts/tarvello-safe-output.lua" -a \
    -f "$root/usr/share/wireplumber/policy.lua.d/90-tarvello-safe-output.lua"
check_that "the CMake package is in the development package" \
    test -f "$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake/RateLimitedFader/RateLimitedFaderConfig.cmake"
if start_session "$root/usr/bin/SliderExample"; then
    pass "the unpacked program opens its window"
    close_program "$close_request"
    check_equal "and ends well when it is closed" 0 "$CLOSED_STATUS"
else
    fail "the unpacked program opens its window: $(cat "$SESSION_DIR/program.log")"
fi
# The unpacked mixer, finding the unpacked fader's libraries and QML module, with no sound server
# to reach: its window opens all the same, saying so.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
LD_LIBRARY_PATH="$root/usr/lib/$multiarch" QML_IMPORT_PATH="$root/usr/lib/$multiarch/qt6/qml" \
    PULSE_SERVER=unix:/nonexistent QT_QUICK_BACKEND=software \
    "$root/usr/bin/tarvello-mixer" >"$SESSION_DIR/mixer.log" 2>&1 &
PROGRAM_PID=$!
if wait_for_window '^Tarvello mixer$' 20; then
    pass "the unpacked mixer opens its window"
    close_program "$close_request"
    check_equal "and ends well when it is closed" 0 "$CLOSED_STATUS"
else
    fail "the unpacked mixer opens its window: $(cat "$SESSION_DIR/mixer.log")"
fi
finish
