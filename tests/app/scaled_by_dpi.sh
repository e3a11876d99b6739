#!/usr/bin/env bash
# The scaled picture's test under a real X server whose Xft.dpi of 120 asks Qt for 1.25.
set -uo pipefail
# shellcheck source=scripts/xsession.sh
source "$(dirname "$0")/../../scripts/xsession.sh"
start_x_server || exit 1
echo "Xft.dpi: 120" | xrdb -nocpp -merge
QT_QPA_PLATFORM=xcb EXPECTED_SCALE=1.25 "$1"
