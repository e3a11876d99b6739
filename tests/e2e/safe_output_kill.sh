#!/usr/bin/env bash
# The safe output killed (SIGKILL, as a crash or the out-of-memory killer ends it) with its sink
# at -30 dB, on the recorded sound of the real sink, with its script in the session manager:
# the streams fall back to the real sink, which is muted before they are heard there at its
# 0 dB, so the hall hears no more than before, then silence. Started again, as its unit does,
# it un-mutes the real sink and the level rises from silence under its rule; ended by SIGTERM,
# it hands the real sink back, which the script leaves alone. Its line "figures" gives what the
# benchmarks keep: how long after the kill pactl reads the real sink muted, and the levels.
# Usage: tests/e2e/safe_output_kill.sh SAFE_OUTPUT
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
safe_output_script
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 1.0
"$python" -c "import sys; sys.path.insert(0, '$here'); from float_wav import write_float_wav
write_float_wav('$SESSION_DIR/level.wav', [0.5] * 48000 * 60)"
printf '[[safe_output]]\nsink = "stage"\nrise = 20.0\n' >"$SESSION_DIR/mixer.toml"
"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
safe=$!
has_safe() { pactl get-sink-volume stage.safe >/dev/null 2>&1; }
check_that "the safe sink appears" wait_for 5 has_safe
# Started, it takes the default output; a player started before may stay silent through it.
taken() { [[ $(pactl get-default-sink) == stage.safe ]]; }
check_that "and takes the default output" wait_for 5 taken
pactl set-sink-volume stage.safe 0.0316  # -30 dB
pw-play --latency 256 "$SESSION_DIR/level.wav" &
at_exit "end_daemon $!"
# The first sound fades in from silence: 1.5 s at 20 dB a second.
sleep 2.5
# Linked by hand, so that no policy moves the recorder when the default output changes.
pw-record -P '{ node.name = kill-recorder node.autoconnect = false }' --latency 256 \
    --format f32 --rate 48000 --channels 1 "$SESSION_DIR/heard.wav" &
recorder=$!
at_exit 'end_daemon "$recorder"'
linked() { pw-link stage:monitor_FL kill-recorder:input_MONO 2>/dev/null; }
check_that "the recorder is linked to the real sink" wait_for 5 linked
sleep 1
muted() { [[ $(pactl get-sink-mute stage) == "Mute: yes" ]]; }
killed_at=$(date +%s%N)
kill -KILL "$safe"
wait "$safe" 2>/dev/null
while ! muted && (($(date +%s%N) - killed_at < 5000000000)); do :; done
muted_after=$((($(date +%s%N) - killed_at) / 1000000))
sleep 1.5
end_daemon "$recorder"
check_that "killed, it leaves the real sink muted, $muted_after ms later by pactl's reading" muted
read -r before after end < <("$python" - "$SESSION_DIR/heard.wav" <<PY
import math, sys
sys.path.insert(0, "$here")
from float_wav import RATE, read_float_wav
s = [abs(x) for x in read_float_wav(sys.argv[1])]
db = lambda v: 20 * math.log10(v / 0.5) if v > 0 else -200
start = RATE // 2
print(f"{db(max(s[start:start + RATE // 2])):.2f} {db(max(s[start:])):.2f} {db(max(s[-RATE // 2:])):.2f}")
PY
)
check_that "the hall heard $before dB before, never more after: $after dB at the loudest" \
    awk -v b="$before" -v a="$after" 'BEGIN { exit !(b > -31 && b < -29 && a < b + 0.5) }'
check_that "and then silence: $end dB" awk -v e="$end" 'BEGIN { exit !(e < -100) }'
echo "figures muted-after-ms $muted_after heard-before-db $before loudest-after-db $after"

"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/again.log" 2>&1 &
again=$!
unmuted() { [[ $(pactl get-sink-mute stage) == "Mute: no" && $(sink_db stage) == "0.00" ]]; }
check_that "started again, it un-mutes the real sink at 0 dB" wait_for 10 unmuted
sleep 2
kill -TERM "$again"
wait "$again"
check_equal "ended by SIGTERM, it hands the real sink back" 0 "$?"
sleep 0.5
check_equal "which the script leaves as it was handed back" "Mute: no" "$(pactl get-sink-mute stage)"
finish
