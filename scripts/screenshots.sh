#!/usr/bin/env bash
# Takes the README's pictures of both pages from the real program in a private X server, and
# one of the example mixer panel with a few of its faders moved.
# Usage: scripts/screenshots.sh [program [mixer-panel]], after ./test.sh or ./run.sh built them.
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
stop_session

mixer=${2:-$(scripts/built.sh mixer-panel)}
start_x_server
"$mixer" &
PROGRAM_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Mixer panel$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Channels held down to levels of their own, the travel done before each release.
for level in "1 120" "2 60" "3 200" "4 90" "6 150" "7 30"; do
    read -r channel y <<<"$level"
    xdotool mousemove "$((X + 20 + 90 * (channel - 1) + 25))" "$((Y + 44 + y))" mousedown 1 \
        sleep 1.5 mouseup 1
done
import -window "$WINDOW" docs/mixer-panel.png
echo "wrote docs/example.png, docs/explanation.png and docs/mixer-panel.png"
