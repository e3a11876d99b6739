#!/usr/bin/env bash
# The latency the safe output adds, on the real sound server, at two quanta: a click train into
# a bus whose left channel goes straight to the real sink and whose right goes through the safe
# sink; the real sink's recording has each click on the left, then on the right exactly one
# quantum later (within 1 ms), over the first half of the recording as over the last: the fill
# of the output held, not drifting.
# Usage: tests/e2e/safe_output_latency.sh SAFE_OUTPUT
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
null_sinks stage bus
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 1.0
"$python" -c "import sys; sys.path.insert(0, '$here'); from float_wav import write_float_wav
click = [0.0] * 4800; click[0] = click[1] = 0.5
write_float_wav('$SESSION_DIR/clicks.wav', click * 10 * 60)"
# The rise at its fastest, so that the clicks are at full level within the first second.
cat >"$SESSION_DIR/mixer.toml" <<'TOML'
[[safe_output]]
sink = "stage"
rise = 1000.0
default = false
take_streams = false
TOML
"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
at_exit "end_daemon $!"
has_safe() { pw-link -i | grep -q '^stage.safe:playback_FR$'; }
for _ in $(seq 50); do has_safe && break; sleep 0.1; done
check_that "the safe sink appears" has_safe
pw-link bus:monitor_FL stage:playback_FL
pw-link bus:monitor_FR stage.safe:playback_FR
pw-play --target bus --latency 256 "$SESSION_DIR/clicks.wav" &
at_exit "end_daemon $!"

for quantum in 256 1024; do
    pw-metadata -n settings 0 clock.force-quantum "$quantum" >/dev/null
    sleep 1.5
    pw-record --target stage -P '{ stream.capture.sink = true }' --format f32 --rate 48000 \
        --channels 2 "$SESSION_DIR/heard-$quantum.wav" &
    recorder=$!
    sleep 3
    end_daemon "$recorder"
    read -r first last pairs <<<"$("$python" "$here/safe_output_latency.py" "$SESSION_DIR/heard-$quantum.wav")"
    expected=$(awk -v q="$quantum" 'BEGIN { printf "%.2f", q * 1000 / 48000 }')
    check_that "at quantum $quantum, the clicks come through $first ms later, then $last ms ($expected expected, $pairs clicks)" \
        awk -v f="$first" -v l="$last" -v e="$expected" -v p="$pairs" \
        'BEGIN { exit !(p >= 20 && f >= e - 1 && f <= e + 1 && l >= e - 1 && l <= e + 1) }'
done
finish
