#!/usr/bin/env bash
# The cycle PipeWire 0.3.65's converter may let through: the safe output on a null sink with a
# steady level playing through its sink, the sink set to -40 dB and then to +10 dB COUNT times,
# 300 ms apart, the real sink recorded. Prints "leaks count N highest DB settings COUNT", the
# first four as bench/safe_output_leaks.py reads them.
# Usage: bench/safe_output_leaks.sh SAFE_OUTPUT COUNT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/soundserver.sh
source "$here/../scripts/soundserver.sh"
program=$1 count=$2
python=/usr/bin/python3
SESSION_DIR=$(mktemp -d)
at_exit 'rm -rf "$SESSION_DIR"'

prepare_sound_server
null_sinks stage
start_sound_server >&2 || exit 1
set_sink stage 1.0
pw-metadata -n settings 0 clock.force-quantum 256 >/dev/null
"$python" -c "import sys; sys.path.insert(0, '$here/../tests/e2e'); from float_wav import write_float_wav
write_float_wav('$SESSION_DIR/level.wav', [0.5] * 48000 * 600)"
printf '[[safe_output]]\nsink = "stage"\nceiling = -6.0\nrise = 10.0\n' >"$SESSION_DIR/safe.toml"
"$program" --config "$SESSION_DIR/safe.toml" >/dev/null 2>&1 &
at_exit "end_daemon $!"
for _ in $(seq 50); do pactl get-sink-volume stage.safe >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-sink-volume stage.safe 0.01
pw-play --latency 256 "$SESSION_DIR/level.wav" &
at_exit "end_daemon $!"
sleep 1
pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 --format f32 \
    --rate 48000 --channels 1 "$SESSION_DIR/heard.wav" &
recorder=$!
at_exit 'end_daemon "$recorder"'
sleep 0.5
for _ in $(seq "$count"); do
    pactl set-sink-volume stage.safe 3.16  # +10 dB
    sleep 0.3
    pactl set-sink-volume stage.safe 0.01  # -40 dB
    sleep 0.3
done
end_daemon "$recorder"
echo "$("$python" "$here/safe_output_leaks.py" "$SESSION_DIR/heard.wav") settings $count"
