#!/usr/bin/env bash
# Takes the README's pictures of both pages from the real program in a private X server, one of
# the example mixer panel with a few of its faders moved, and one of tarvello-mixer on a real
# sound server of its own with two outputs and a stream.
# Usage: scripts/screenshots.sh [program [mixer-panel [tarvello-mixer]]], after ./test.sh or
# ./run.sh built them.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-$(scripts/built.sh SliderExample)}
source scripts/xsession.sh
source scripts/soundserver.sh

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
wait_for_window '^Mixer panel$' 20 || { echo "the panel's window did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Channels held down to levels of their own, the travel done before each release.
for level in "1 120" "2 60" "3 200" "4 90" "6 150" "7 30"; do
    read -r channel y <<<"$level"
    xdotool mousemove "$((X + 20 + 90 * (channel - 1) + 25))" "$((Y + 44 + y))" mousedown 1 \
        sleep 1.5 mouseup 1
done
import -window "$WINDOW" docs/mixer-panel.png
stop_session

tarvello_mixer=${3:-$(scripts/built.sh tarvello-mixer)}
prepare_sound_server
null_sinks Stage Monitors
start_sound_server
set_sink Stage 0.35
set_sink Monitors 0.12
paplay --raw --rate=48000 --channels=2 --format=s16le --device=Stage \
    --property=application.name=Music /dev/zero &
player=$!
start_x_server
"$tarvello_mixer" &
PROGRAM_PID=$!
wait_for_window '^Tarvello mixer$' 20 || { echo "the mixer's window did not appear" >&2; exit 1; }
sleep 1.5
pactl set-sink-input-volume "$(pactl list short sink-inputs | awk 'NR == 1 { print $1 }')" 0.6
sleep 0.5
import -window "$WINDOW" docs/mixer.png
kill "$player"
echo "wrote docs/example.png, docs/explanation.png, docs/mixer-panel.png and docs/mixer.png"
