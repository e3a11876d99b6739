#!/usr/bin/env bash
# The real program in a real X server, pressed with real pointer events and read back from
# screenshots. Only where the handles end up is checked, never how fast they got there.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

start_session "$1" || exit 1
shots=$SESSION_DIR

title=$(xdotool getwindowname "$WINDOW")
check_equal "window title" "Tarvello" "$title"

# shellcheck source=tests/e2e/capture_rows.sh
source "$here/capture_rows.sh"

alive=gone
kill -0 "$PROGRAM_PID" 2>/dev/null && alive=running
check_equal "the program" running "$alive"
close_program "$2"
check_equal "the program ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
