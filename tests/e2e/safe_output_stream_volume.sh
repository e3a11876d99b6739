#!/usr/bin/env bash
# The volumes around a safe sink, set far above 0 dB by pactl, on the recorded sound of the real
# sink. A stream's own volume, which the sound server applies before the safe sink hears the
# stream, set from 10 % to 150 %: the new setting is
# heard for a cycle or two before it is set back, never longer than 25 ms; then it rises, in
# steps 10 ms apart, at no more than the rise over 200 ms windows, read to within what a step
# and a cycle of 5.3 ms may add to a window (10.8 dB/s for 10), to no more than the stream's
# 0 dB, where it stood before. The real sink's own volume set to 150 %: heard for no longer
# than 25 ms before it is set back to 0 dB, and the safe sink, which takes the setting, reads
# its ceiling, as it did from the start with the real sink at 0 dB.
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
at_ceiling() { [[ $(sink_db stage.safe) == "-6.00" ]]; }
check_that "starting with the real sink at 0 dB, the safe sink reads its ceiling" wait_for 5 at_ceiling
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
record() {
    pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 --format f32 \
        --rate 48000 --channels 1 "$1" &
    recorder=$!
    at_exit 'end_daemon "$recorder"'
    sleep 1
}
record "$SESSION_DIR/heard.wav"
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

record "$SESSION_DIR/real.wav"
pactl set-sink-volume stage 150%
sleep 1.5
end_daemon "$recorder"
figures=$("$python" "$here/stream_volume_audio.py" --louder "$SESSION_DIR/real.wav")
check_that "the real sink set to 150 % is heard for $(value burst "$figures") ms at $(value peak "$figures") dB before it is set back" \
    below "$(value burst "$figures")" 25
check_that "then as before: $(value end "$figures") dB" \
    awk -v l="$(value end "$figures")" 'BEGIN { exit !(l > -0.2 && l < 0.1) }'
check_equal "the real sink is back at 0 dB" "0.00" "$(sink_db stage)"
check_equal "and the safe sink, which took the setting, reads its ceiling" "-6.00" "$(sink_db stage.safe)"
finish
