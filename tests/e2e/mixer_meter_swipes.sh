#!/usr/bin/env bash
# tarvello-mixer full screen on a wall panel's 800x480, with APPLICATIONS (32 unless given)
# playing on four sinks, its strips swiped back and forth on their names for SECONDS while short
# players come and go, ten at a time, on the real sound server: the server never holds more
# meter streams than there are strips in view, none a second after every stream has ended, and
# the sinks suspend. Its line "figures" gives what the benchmarks keep: the most meter streams
# the server held, and pipewire-pulse's memory before, at its most and at the end, in KiB.
# Usage: tests/e2e/mixer_meter_swipes.sh MIXER SECONDS [APPLICATIONS]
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
mixer=$1 seconds=$2 applications=${3:-32}
sinks=(hall foyer stage bar)
players=()
churner=""
at_exit 'end_daemon "$churner"; for each in "${players[@]}"; do end_daemon "$each"; done'

prepare_sound_server
null_sinks "${sinks[@]}"
# More clients than pipewire-pulse takes by default: the players, the churn's and the mixer.
mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d"
echo 'pulse.properties = { server.address = [ { address = "unix:native" max-clients = 256 } ] }' \
    >"$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d/50-clients.conf"
start_sound_server || { fail "the sound server starts"; finish; }
pulse_kib() { awk '/^VmRSS/ { print $2 }' "/proc/${SOUND_PIDS[2]}/status"; }
pulse_before=$(pulse_kib)
play() {
    exec paplay --raw --rate=48000 --channels=2 --format=s16le --device="$1" /dev/urandom 2>/dev/null
}
streams() { pactl list short sink-inputs | wc -l; }
meters() { pactl list source-outputs | grep -c 'media.name = "Peak meter"'; }
# Each application started, and started again where the server, busy, turned it away.
all_play() {
    local n
    for n in $(seq "$applications"); do
        [[ -n ${players[n - 1]:-} ]] && kill -0 "${players[n - 1]}" 2>/dev/null && continue
        play "${sinks[n % 4]}" &
        players[n - 1]=$!
    done
    [[ $(streams) -ge $applications ]]
}
check_that "$applications applications play" wait_for 30 all_play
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
most=0 pulse_most=$pulse_before
ends=$((SECONDS + seconds))
while ((SECONDS < ends)); do
    for from in 700 100; do
        to=$((800 - from))
        step=$(((to - from) / 17))
        xdotool mousemove "$from" 60 mousedown 1
        for x in $(seq "$from" "$step" "$to"); do xdotool mousemove "$x" 60; sleep 0.01; done
        xdotool mouseup 1
        count=$(meters) kib=$(pulse_kib)
        ((count > most)) && most=$count
        ((kib > pulse_most)) && pulse_most=$kib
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
echo "figures meters-most $most pulse-kib-before $pulse_before pulse-kib-most $pulse_most" \
    "pulse-kib-end $(pulse_kib)"
finish
