#!/usr/bin/env bash
# Takes the README's pictures of both pages from the real program in a private X server.
# Usage: scripts/screenshots.sh [program], after ./test.sh or ./run.sh has built it.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-$(scripts/built.sh SliderExample)}
source scripts/xsession.sh
trap stop_session EXIT

start_session "$program"
import -window "$WINDOW" docs/example.png
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# The second tab, "Explanation", sits right of the first at the window's top.
xdotool mousemove "$((X + 120))" "$((Y + 12))" click 1
sleep 0.3
import -window "$WINDOW" docs/explanation.png
echo "wrote docs/example.png and docs/explanation.png"
