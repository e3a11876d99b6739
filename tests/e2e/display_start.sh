#!/usr/bin/env bash
# A program started where it can open no display: each time one line on standard error that
# gives the real cause, and exit status 1; where a display takes the connection and never
# answers, within BOUND seconds, naming that display. Every program opens its display through
# one guard, so one program's run waits out the bound and the others' pass 0, which leaves the
# silent displays out.
# Usage: tests/e2e/display_start.sh PROGRAM BOUND
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
program=$1 bound=$2
listeners=()
at_exit 'for each in "${listeners[@]}"; do end_daemon "$each"; done'

# expect_one_line WHAT SAYS COMMAND...: the command fails with status 1 and one line that says
# SAYS, a pattern.
expect_one_line() {
    local what=$1 says=$2
    shift 2
    local output status
    output=$("$@" 2>&1 >/dev/null)
    status=$?
    local lines
    lines=$(printf '%s\n' "$output" | grep -c .)
    # shellcheck disable=SC2053 # the pattern is meant
    if [[ $status -ne 1 || $lines -ne 1 || $output != *"cannot open a display: "$says* ]]; then
        fail "$what: status $status, $lines lines: $output"
    else
        pass "$what: $output"
    fi
}

# silent_display ARGUMENT: starts a display that never answers and sets SILENT to its name.
silent_display() {
    local named
    exec {named}< <(exec python3 "$here/../support/silent_display.py" "$1")
    listeners+=($!)
    read -r -t 10 -u "$named" SILENT || SILENT=""
}

none=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
start_x_server || exit 1
# The mixer's settings: none, in a folder of the session's own.
export XDG_CONFIG_HOME=$SESSION_DIR/config

expect_one_line "no display named" "*DISPLAY*set" "${none[@]}" "$program"
expect_one_line "nothing at the display" "no X server answers at DISPLAY=:64999" \
    "${none[@]}" DISPLAY=:64999 "$program"
expect_one_line "a platform plugin that does not exist" \
    'no Qt platform plugin "nowhere" is installed' "${none[@]}" QT_QPA_PLATFORM=nowhere "$program"
expect_one_line "Wayland named while an X server answers" \
    "no Wayland compositor answers at WAYLAND_DISPLAY=nothing-here" \
    env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nothing-here "$program"
# A panel's own platforms, on a machine with neither a DRM device nor a framebuffer, as these
# are: Qt's own cause in the one line.
if compgen -G '/dev/dri/card*' >/dev/null || [[ -e /dev/fb0 ]]; then
    echo "skipped: eglfs and linuxfb, since this machine has a DRM device or a framebuffer"
else
    expect_one_line "eglfs with no DRM device" \
        'the Qt platform plugin "eglfs" cannot start: Could not find DRM device' \
        "${none[@]}" QT_QPA_PLATFORM=eglfs "$program"
    expect_one_line "linuxfb with no framebuffer" \
        'the Qt platform plugin "linuxfb" has no screen: *Failed to initialize screen' \
        "${none[@]}" QT_QPA_PLATFORM=linuxfb "$program"
fi

((bound > 0)) || finish
# Both silent displays at once: each case waits out the whole bound.
silent_display x11
x11=$SILENT
silent_display "$XDG_RUNTIME_DIR/silent-0"
wayland=$SILENT
if [[ -n $x11 && -n $wayland ]]; then
    expect_one_line "an X server that never answers" \
        "the X server at DISPLAY=127.0.0.1:$x11 took the connection and did not answer within $bound seconds" \
        "${none[@]}" DISPLAY=127.0.0.1:"$x11" "$program" >"$SESSION_DIR/x11.result" &
    checks=($!)
    expect_one_line "a Wayland compositor that never answers" \
        "the Wayland compositor at WAYLAND_DISPLAY=silent-0 took the connection and did not answer within $bound seconds" \
        "${none[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=silent-0 "$program" \
        >"$SESSION_DIR/wayland.result" &
    checks+=($!)
    wait "${checks[@]}"
    # The verdicts, counted here: each was given in a subshell of its own.
    for result in "$SESSION_DIR"/x11.result "$SESSION_DIR"/wayland.result; do
        read -r verdict rest <"$result"
        if [[ $verdict == ok ]]; then pass "$rest"; else fail "$rest"; fi
    done
else
    fail "the silent displays: none started"
fi
finish
