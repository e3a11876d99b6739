#!/usr/bin/env bash
# The safe output takes every stream that plays into its real sink, for as long as it plays,
# however it got there, on the real server: a player sent straight to the real sink, and a
# second one after it has ended, which PipeWire gives the first one's id; a stream moved back
# to the real sink, twice. Ended, it leaves the streams in the real sink with no target of
# its, to follow the default output it gave back.
# Usage: tests/e2e/safe_output_streams.sh SAFE_OUTPUT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
program=$1
SESSION_DIR=$(mktemp -d)
at_exit 'rm -rf "$SESSION_DIR"'
players=()
at_exit 'for each in "${players[@]}"; do end_daemon "$each"; done'

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
printf '[[safe_output]]\nsink = "stage"\n' >"$SESSION_DIR/mixer.toml"
"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
safe=$!
at_exit 'end_daemon "$safe"'
has_safe() { pactl get-sink-volume stage.safe >/dev/null 2>&1; }
check_that "the safe sink appears" wait_for 5 has_safe
# The players' sink inputs, as "INDEX SINK_NAME" lines.
players_on() {
    /usr/bin/python3 -c '
import json, subprocess
def listed(kind):
    return json.loads(subprocess.run(["pactl", "-f", "json", "list", kind],
                                     capture_output=True, text=True).stdout or "[]")
names = {sink["index"]: sink["name"] for sink in listed("sinks")}
for stream in listed("sink-inputs"):
    if stream["properties"].get("application.name") == "paplay":
        print(stream["index"], names.get(stream["sink"], "none"))'
}
# Whether every player's stream plays into the safe sink, at least COUNT of them.
all_safe() { [[ $(players_on | grep -c ' stage.safe$') -ge $1 && -z $(players_on | grep -v ' stage.safe$') ]]; }
play_to() {
    paplay --raw --rate=48000 --channels=2 --format=s16le --device="$1" /dev/zero 2>/dev/null &
    players+=($!)
}

# 1. Straight to the real sink, then a second one after the first has ended.
play_to stage
check_that "a player sent straight to the real sink is taken" wait_for 5 all_safe 1
first_id=$(players_on | awk '{ print $1 }')
end_daemon "${players[0]}"
players=()
play_to stage
check_that "and so is a second one after the first has ended" wait_for 5 all_safe 1
echo "(the first was sink input $first_id, the second $(players_on | awk '{ print $1 }'))"

# 2. Moved back to the real sink, twice.
stream=$(players_on | awk '{ print $1 }')
for move in first second; do
    pactl move-sink-input "$stream" stage
    check_that "a stream moved to the real sink is taken back, the $move time" wait_for 5 all_safe 1
    sleep 0.5
done

play_to stage
check_that "a second player, straight to the real sink too, is taken" wait_for 5 all_safe 2

kill -TERM "$safe"
wait "$safe"
check_equal "SIGTERM ends it cleanly" 0 "$?"
on_stage() { [[ $(players_on | grep -c ' stage$') == 2 ]]; }
check_that "the streams are back in the real sink" wait_for 5 on_stage
# -1 is "none", as the session manager writes it once a target is cleared.
check_none "with no target left on them" \
    "$(pw-metadata -n default | grep -E "key:'target\." | grep -v "value:'-1'")"
finish
