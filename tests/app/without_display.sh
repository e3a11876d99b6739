#!/usr/bin/env bash
# The program started where it can open no display: each time one line on standard error that
# gives the real cause, and exit status 1.
set -uo pipefail
here=$(dirname "$0")
source "$here/../support/checks.sh"
source "$here/../../scripts/xsession.sh"
program=$1
listener=""
trap 'stop_session; [[ -n $listener ]] && kill "$listener" 2>/dev/null' EXIT

# expect_one_line WHAT SAYS COMMAND...: the command fails with status 1 and one line that says
# SAYS.
expect_one_line() {
    local what=$1 says=$2
    shift 2
    local output status
    output=$("$@" 2>&1 >/dev/null)
    status=$?
    local lines
    lines=$(printf '%s\n' "$output" | grep -c .)
    if [[ $status -ne 1 || $lines -ne 1 || $output != *"cannot open a display: "*"$says"* ]]; then
        fail "$what: status $status, $lines lines: $output"
    else
        pass "$what: $output"
    fi
}

none=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
expect_one_line "no display named" "neither DISPLAY nor WAYLAND_DISPLAY is set" \
    "${none[@]}" "$program"
expect_one_line "nothing at the display" "no X server answers at DISPLAY=:64999" \
    "${none[@]}" DISPLAY=:64999 "$program"
expect_one_line "a platform plugin that does not exist" \
    'no Qt platform plugin "nowhere" is installed' "${none[@]}" QT_QPA_PLATFORM=nowhere "$program"

start_x_server || exit 1
expect_one_line "Wayland named while an X server answers" \
    "no Wayland compositor answers at WAYLAND_DISPLAY=nothing-here" \
    env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nothing-here "$program"

# A display that takes the connection and never says a word: a silent listener on the port of
# X display 99 of this machine's loopback.
nc -l 127.0.0.1 6099 >/dev/null &
listener=$!
sleep 0.2
if kill -0 "$listener" 2>/dev/null; then
    expect_one_line "a display that never answers" \
        "DISPLAY=127.0.0.1:99 did not answer within 10 seconds" \
        "${none[@]}" DISPLAY=127.0.0.1:99 "$program"
else
    fail "a display that never answers: the port of display 99 is taken"
fi
finish
