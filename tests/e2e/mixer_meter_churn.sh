#!/usr/bin/env bash
# The sound server's meters asked for and dropped ROUNDS times for every device, as strips swept
# through view ask, on the real server, with two sinks and two streams playing into each: in one
# pass of the loop, and a quarter of a second apart, as the server is making the streams asked
# for. Dropped, no meter stream stays on the server a second later, and the sinks suspend once
# the players end; wanted, there is one a device that plays, no more.
# Usage: tests/e2e/mixer_meter_churn.sh METER_CHURN ROUNDS
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
churn=$1 rounds=$2
SESSION_DIR=$(mktemp -d)
at_exit 'rm -rf "$SESSION_DIR"'
players=()
at_exit 'for each in "${players[@]}"; do end_daemon "$each"; done'

prepare_sound_server
null_sinks stage foyer
start_sound_server || { fail "the sound server starts"; finish; }
meters() { pactl list source-outputs | grep -c 'media.name = "Peak meter"'; }
end_players() {
    for each in "${players[@]}"; do end_daemon "$each"; done
    players=()
}
playing() { [[ $(pactl list short sink-inputs | wc -l) == 4 ]]; }
# Two players into each sink, all started again where the server, busy, turned one away.
play_four() {
    local sink _
    for _ in 1 2 3; do
        for sink in stage foyer stage foyer; do
            paplay --raw --rate=48000 --channels=2 --format=s16le --device="$sink" /dev/urandom \
                2>/dev/null &
            players+=($!)
        done
        wait_for 10 playing && return 0
        end_players
    done
    return 1
}
check_that "four streams play" play_four

# ROUNDS on|off [SPACING]: the helper run until it has churned, its pid in churner.
run_churn() {
    "$churn" "$@" >"$SESSION_DIR/churn.log" 2>&1 &
    churner=$!
    churned() { grep -q '^churned' "$SESSION_DIR/churn.log"; }
    wait_for 30 churned || { fail "the helper lists the devices: $(cat "$SESSION_DIR/churn.log")"; return 1; }
}

run_churn "$rounds" off
sleep 1
check_equal "$rounds rounds of meters wanted and dropped at once leave none on the server a second later" \
    0 "$(meters)"
end_daemon "$churner"
run_churn "$((rounds / 2))" off 250
sleep 1
check_equal "nor do $((rounds / 2)) rounds dropped as the server makes them" 0 "$(meters)"
end_players
suspended() { [[ $(pactl list short sinks | grep -cv SUSPENDED) == 0 ]]; }
check_that "and the sinks suspend once nothing plays" wait_for 15 suspended
end_daemon "$churner"

check_that "four streams play again" play_four
run_churn "$rounds" on
six() { [[ $(meters) == 6 ]]; }
check_that "wanted at the end, there is one meter for each of the six devices that play" \
    wait_for 5 six
sleep 1
check_equal "and still no more a second later" 6 "$(meters)"
end_daemon "$churner"
finish
