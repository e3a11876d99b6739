#!/usr/bin/env bash
# A stream's own volume, which the sound server applies before the safe sink hears the stream,
# set from 10 % to 150 % by pactl, on the recorded sound of the real sink: the new setting is
# heard for a cycle or two before it is set back, never longer than 25 ms; then it rises, in
# steps 10 ms apart, at no more than the rise over 200 ms windows, read to within what a step
# and a cycle of 5.3 ms may add to a window (10.8 dB/s for 10), to no more than the stream's
# 0 dB, where it stood before.
# Usage: tests/e2e/safe_output_stream_volume.sh SAFE_OUTPUT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
program=$1
python=/usr/bin/python3
SESSION_DIR=$(mktemp -d)
at_exit 'rm -rf "$SESSION_DIR"'
value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$2"; }
below() { [[ -n $1 ]] && awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 1.0
"$python" -c "import sys; sys.path.insert(0, '$here'); from float_wav import write_float_wav
write_float_wav('$SESSION_DIR/level.wav', [0.5] * 48000 * 60)"
printf '[[safe_output]]\nsink = "stage"\nceiling = -6.0\nrise = 10.0\n' >"$SESSION_DIR/mixer.toml"
"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
at_exit "end_daemon $!"
has_safe() { pactl get-sink-volume stage.safe >/dev/null 2>&1; }
check_that "the safe sink appears" wait_for 5 has_safe
pactl set-sink-volume stage.safe 0.5
pw-play --latency 256 "$SESSION_DIR/level.wav" &
at_exit "end_daemon $!"
player() {
    pactl -f json list sink-inputs | "$python" -c '
import json, sys
print(next((s["index"] for s in json.load(sys.stdin)
            if s["properties"].get("application.name") == "pw-play"), ""))'
}
stream=""
found() { stream=$(player); [[ -n $stream ]]; }
check_that "the player's stream is there" wait_for 5 found
# The first sound fades in from silence: 5.4 s at 10 dB a second.
sleep 6.5
pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 --format f32 \
    --rate 48000 --channels 1 "$SESSION_DIR/heard.wav" &
recorder=$!
at_exit 'end_daemon "$recorder"'
sleep 1
pactl set-sink-input-volume "$stream" 10%
sleep 1.5
pactl set-sink-input-volume "$stream" 150%
sleep 8
end_daemon "$recorder"
figures=$("$python" "$here/stream_volume_audio.py" "$SESSION_DIR/heard.wav")
check_that "set to 10 %, the stream is quiet: $(value low "$figures") dB" below "$(value low "$figures")" -50
check_that "set to 150 %, the setting is heard for $(value burst "$figures") ms at $(value peak "$figures") dB before it is set back" \
    below "$(value burst "$figures")" 25
check_that "then it rises no faster than 10 dB/s, read over 200 ms: $(value fastest "$figures")" \
    below "$(value fastest "$figures")" 10.8
check_that "to no more than before: $(value loudest "$figures") dB" below "$(value loudest "$figures")" 0.1
check_that "where it ends: $(value end "$figures") dB" \
    awk -v l="$(value end "$figures")" 'BEGIN { exit !(l > -0.2 && l < 0.1) }'
finish
