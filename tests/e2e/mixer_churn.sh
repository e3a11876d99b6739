#!/usr/bin/env bash
# tarvello-mixer with every device shown while ROUNDS × 50 streams come and go, 50 at a time, as
# applications start and end on a busy desktop: once they are gone, the mixer's memory is
# back within GROWTH_KIB of where it was before the first came, and it still shows one strip
# per stream while they are there.
# Usage: tests/e2e/mixer_churn.sh MIXER CLOSE_REQUEST GROWTH_KIB ROUNDS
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
mixer=$1 close_request=$2 growth_kib=$3 rounds=$4
players=()
at_exit 'for each in "${players[@]}"; do end_daemon "$each"; done'

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
start_x_server || exit 1
start_mixer "$SESSION_DIR/program.log" || { fail "the window appears"; finish; }
resident_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$PROGRAM_PID/status"; }
streams() { pactl list short sink-inputs | wc -l; }
one_strip() { screenshot "$SESSION_DIR/start.png"; [[ $(handles "$SESSION_DIR/start.png") == 1 ]]; }
check_that "it shows the sink" wait_for 10 one_strip
sleep 1
before=$(resident_kib)

# Fifty players, each started again where the server turned it away: fifty connections at
# once may overflow the socket's queue.
play_fifty() {
    local pid live=()
    for pid in "${players[@]}"; do kill -0 "$pid" 2>/dev/null && live+=("$pid"); done
    players=("${live[@]}")
    while ((${#players[@]} < 50)); do
        paplay --raw --rate=48000 --channels=2 --format=s16le --device=stage /dev/zero \
            2>/dev/null &
        players+=($!)
        sleep 0.01
    done
    [[ $(streams) -ge 50 ]]
}
for round in $(seq "$rounds"); do
    players=()
    wait_for 10 play_fifty || fail "round $round: fifty streams play"
    if ((round == 1)); then
        sleep 0.5
        screenshot "$SESSION_DIR/busy.png"
        check_equal "they have strips, as far as the screen shows" 5 \
            "$(handles "$SESSION_DIR/busy.png")"
    fi
    kill "${players[@]}"
    wait "${players[@]}" 2>/dev/null
    players=()
done
none_left() { [[ $(streams) == 0 ]]; }
check_that "the streams are gone" wait_for 10 none_left
check_that "and so are their strips" wait_for 10 one_strip
# The mixer gives its freed memory back two seconds after the last strip went.
sleep 3
after=$(resident_kib)
check_that "its memory is back within $growth_kib KiB of where it began: $before KiB, then $after KiB" \
    test "$after" -le "$((before + growth_kib))"

close_program "$close_request"
check_equal "the mixer ends well when its window is closed" 0 "$CLOSED_STATUS"
[[ $CLOSED_STATUS == 0 ]] || tail -n 40 "$SESSION_DIR/program.log"
finish
