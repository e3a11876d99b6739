#!/usr/bin/env bash
# tarvello-mixer loses its X server while a strip travels toward a held press, on Qt Quick's
# default scene graph backend and on the software one: each time it must end by itself with
# one line saying the display was lost, and status 1.
# Usage: tests/e2e/mixer_display_lost.sh MIXER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xsession.sh"
source "$here/../../scripts/soundserver.sh"
source "$here/../support/checks.sh"
source "$here/lost_display_ending.sh"
source "$here/mixer_window.sh"
trap 'stop_session; stop_sound_server' EXIT
mixer=$1

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.01
for backend in default software; do
    for signal in TERM KILL; do
        what="X server killed with SIG$signal while a strip travels, $backend backend"
        mixer_environment=(QT_QUICK_BACKEND=software)
        # As in the panel's test: LeakSanitizer cannot name what Mesa's GL keeps.
        [[ $backend == default ]] && mixer_environment=(-u QT_QUICK_BACKEND
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
        start_x_server || { fail "$what: no X server"; continue; }
        start_mixer "$SESSION_DIR/program.log" ||
            { fail "$what: the window did not appear"; stop_session; continue; }
        xdotool mousemove "$((X + 42))" "$((Y + 40))" mousedown 1
        sleep 0.4
        kill "-$signal" "$XVFB_PID"
        check_lost_display_ending "$what"
        stop_session
    done
done
finish
