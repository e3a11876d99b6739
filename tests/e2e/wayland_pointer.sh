#!/usr/bin/env bash
# The sliders' capture rules under a real Wayland compositor with real pointer input: Weston on
# its X11 backend, its output a window of a private X server whose pointer xdotool moves, and
# the program a Wayland client of it, with no X display of its own. The window knows nothing of
# where it is on the screen; the screenshots are of the X server's screen, Weston's output.
# Usage: tests/e2e/wayland_pointer.sh PROGRAM
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

start_x_server || exit 1
export WAYLAND_DISPLAY=slider-example-pointer
start_weston_in_x "$WAYLAND_DISPLAY" || { fail "Weston starts"; finish; }

# Weston draws the pointer into its output: it is parked outside Weston's window before each
# look at the screen.
screenshot() {
    xdotool mousemove 1020 764
    sleep 0.2
    import -window root "$1"
}

env -u DISPLAY QT_QPA_PLATFORM=wayland "$1" >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
shots=$SESSION_DIR
shown() { screenshot "$shots/start.png"; [[ -n $(first_slider_corner "$shots/start.png") ]]; }
for _ in $(seq 40); do shown && break; sleep 0.5; done
shown || { cat "$SESSION_DIR/program.log"; fail "the window shows under Weston"; finish; }
sleep 0.5

# shellcheck source=tests/e2e/capture_rows.sh
source "$here/capture_rows.sh"

alive=gone
kill -0 "$PROGRAM_PID" 2>/dev/null && alive=running
check_equal "the program" running "$alive"
finish
