#!/usr/bin/env bash
# The real program loses its X server while it runs: killed gently or not, with a press held or
# not. Each time it must end by itself with one line saying the display was lost, and status 1.
set -uo pipefail
here=$(dirname "$0")
source "$here/../../scripts/xsession.sh"
source "$here/../support/checks.sh"
source "$here/lost_display_ending.sh"
trap stop_session EXIT
program=$1

for signal in TERM KILL; do
    for held in no yes; do
        what="X server killed with SIG$signal, a press held: $held"
        start_session "$program" || { fail "$what: the window did not appear"; continue; }
        if [[ $held == yes ]]; then
            eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
            xdotool mousemove "$((X + 50))" "$((Y + 200))" mousedown 1
        fi
        kill "-$signal" "$XVFB_PID"
        check_lost_display_ending "$what"
        stop_session
    done
done
finish
