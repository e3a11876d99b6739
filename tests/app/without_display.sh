#!/usr/bin/env bash
# The program started with no display named, and with one named where nothing answers: each
# time one line on standard error that says so, and exit status 1.
set -uo pipefail
source "$(dirname "$0")/../support/checks.sh"
program=$1

expect_one_line() {
    local what=$1
    shift
    local output status
    output=$("$@" 2>&1 >/dev/null)
    status=$?
    local lines
    lines=$(printf '%s\n' "$output" | grep -c .)
    if [[ $status -ne 1 || $lines -ne 1 || $output != *"cannot open a display"* ]]; then
        fail "$what: status $status, $lines lines: $output"
    else
        pass "$what: $output"
    fi
}

expect_one_line "no display named" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
expect_one_line "nothing at the display" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    DISPLAY=:64999 "$program"
finish
