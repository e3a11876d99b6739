#!/usr/bin/env bash
# tarvello-mixer full screen on a wall panel's 800x480, with 32 applications playing on four
# sinks, its strips swiped back and forth on their names while short players come and go, ten
# at a time, on the real sound server: the server never holds more meter streams than there are
# strips in view, none a second after every stream has ended, and the sinks suspend.
# Usage: tests/e2e/mixer_meter_swipes.sh MIXER CLOSE_REQUEST SECONDS
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/mixer_window.sh
source "$here/mixer_window.sh"
mixer=$1 close_request=$2 seconds=$3
sinks=(hall foyer stage bar)
players=()
churner=""
at_exit 'end_daemon "$churner"; for each in "${players[@]}"; do end_daemon "$each"; done'

prepare_sound_server
null_sinks "${sinks[@]}"
start_sound_server || { fail "the sound server starts"; finish; }
play() {
    exec paplay --raw --rate=48000 --channels=2 --format=s16le --device="$1" /dev/urandom 2>/dev/null
}
for _ in 1 2 3 4 5 6 7 8; do
    for sink in "${sinks[@]}"; do
        play "$sink" &
        players+=($!)
    done
done
streams() { pactl list short sink-inputs | wc -l; }
meters() { pactl list source-outputs | grep -c 'media.name = "Peak meter"'; }
all_play() { [[ $(streams) -ge 32 ]]; }
check_that "32 applications play" wait_for 20 all_play
X_SCREEN_SIZE=800x480 start_x_server || exit 1
start_mixer "$SESSION_DIR/program.log" --fullscreen || { fail "the window appears"; finish; }
# Strips 113 pixels apart in 776 of width: seven whole, and parts of two more at the most.
in_view=9
metered() { [[ $(meters) -ge 4 ]]; }
check_that "the strips in view have meters" wait_for 10 metered

# Short players, ten at a time, each for a second or less, for as long as the swipes go on.
(
    while :; do
        for _ in $(seq 10); do
            sink=${sinks[RANDOM % 4]}
            timeout "0.$((RANDOM % 9 + 1))" paplay --raw --rate=48000 --channels=2 \
                --format=s16le --device="$sink" /dev/urandom 2>/dev/null &
        done
        wait
    done
) &
churner=$!
most=0
ends=$((SECONDS + seconds))
while ((SECONDS < ends)); do
    for from in 700 100; do
        to=$((800 - from))
        step=$(((to - from) / 17))
        xdotool mousemove "$from" 60 mousedown 1
        for x in $(seq "$from" "$step" "$to"); do xdotool mousemove "$x" 60; sleep 0.01; done
        xdotool mouseup 1
        count=$(meters)
        ((count > most)) && most=$count
        sleep 0.$((RANDOM % 5))
    done
done
end_daemon "$churner"
churner=""
check_that "while swiped through churn, the server held no more meter streams than the $in_view strips in view: $most at the most" \
    test "$most" -le "$in_view"
sleep 1.5
check_that "and $(meters) once the row is still" test "$(meters)" -le "$in_view"

for each in "${players[@]}"; do end_daemon "$each"; done
players=()
none_play() { [[ $(streams) == 0 ]]; }
check_that "the streams end" wait_for 10 none_play
sleep 1
check_equal "a second later no meter stream is left" 0 "$(meters)"
suspended() { [[ $(pactl list short sinks | grep -cv SUSPENDED) == 0 ]]; }
check_that "and every sink suspends" wait_for 15 suspended
check_that "the mixer is still up" kill -0 "$PROGRAM_PID"
close_program "$close_request"
check_equal "and ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
