#!/usr/bin/env bash
# Takes the README's pictures of both pages from the real program in a private X server, one of
# the example mixer panel with a few of its faders moved, and two of tarvello-mixer on a real
# sound server of its own: a wall tablet's 800x480 screen with 15 outputs, and a 1920x1080
# monitor with every output and three streams of two applications.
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
# A hall's outputs, by the names a settings file gives them, at levels of their own.
outputs=(stage_left:"Stage left" stage_right:"Stage right" monitors:"Monitor wedges" sub:"Subwoofer"
    foyer:"Foyer" bar:"Bar" cloakroom:"Cloakroom" green_room:"Green room" booth:"Interpreter booth"
    stream_out:"Live stream" recorder:"Recorder" hearing:"Hearing loop" lobby:"Lobby"
    terrace:"Terrace" office:"Office")
levels=(0.35 0.35 0.2 0.5 0.12 0.25 0.08 0.3 0.4 0.6 0.5 0.45 0.1 0.05 0.15)
prepare_sound_server
names=()
for output in "${outputs[@]}"; do names+=("${output%%:*}"); done
null_sinks "${names[@]}"
start_sound_server
settings=$(mktemp)
at_exit 'rm -f "$settings"'
for n in "${!outputs[@]}"; do
    set_sink "${names[n]}" "${levels[n]}"
    printf '[[channel]]\nsink = "%s"\nlabel = "%s"\n%s\n' "${names[n]}" "${outputs[n]#*:}" \
        "$( ((n < 2)) && echo 'ceiling = -6.0')" >>"$settings"
done
# The wall tablet: every output configured, full screen.
X_SCREEN_SIZE=800x480 start_x_server
"$tarvello_mixer" --config "$settings" --fullscreen &
PROGRAM_PID=$!
wait_for_window '^Tarvello mixer$' 20 || { echo "the mixer's window did not appear" >&2; exit 1; }
sleep 1.5
import -window root docs/mixer-800x480.png
stop_session

# The monitor: every device and stream there is, two of them one application's.
player=()
for _ in 1 2; do
    paplay --raw --rate=48000 --channels=2 --format=s16le --device=stage_left \
        --property=application.name=Music /dev/zero &
    player+=($!)
done
paplay --raw --rate=48000 --channels=2 --format=s16le --device=foyer \
    --property=application.name=Announcements /dev/zero &
player+=($!)
at_exit 'kill "${player[@]}" 2>/dev/null'
X_SCREEN_SIZE=1920x1080 start_x_server
"$tarvello_mixer" --config /dev/null --fullscreen &
PROGRAM_PID=$!
wait_for_window '^Tarvello mixer$' 20 || { echo "the mixer's window did not appear" >&2; exit 1; }
sleep 1.5
for stream in $(pactl list short sink-inputs | awk '{ print $1 }'); do
    pactl set-sink-input-volume "$stream" "0.$((stream % 7 + 2))"
done
sleep 0.5
import -window root docs/mixer-1920x1080.png
echo "wrote docs/example.png, docs/explanation.png, docs/mixer-panel.png," \
    "docs/mixer-800x480.png and docs/mixer-1920x1080.png"
