#!/usr/bin/env bash
# The mixer's promise measured on the audio itself: a steady tone played through a sink of the
# real sound server, the sink's output recorded, and a press held on its fader in an X server.
# The recording's envelope, over windows of 200 ms, rises at its fastest at the profile's rate
# within 10 %, and from one 10 ms block to the next, in nine of ten, by no more than one step
# of the fader's motion; the same checks fail on ramps twice and half as fast, and on one at
# the right rate in steps twice as large.
# Usage: tests/e2e/mixer_audio.sh MIXER CLOSE_REQUEST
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
mixer=$1 close_request=$2
tone="" recorder=""
at_exit 'end_daemon "$tone"; end_daemon "$recorder"'
# Debian's interpreter, which needs nothing beyond its standard library here.
python=/usr/bin/python3
rise() { "$python" "$here/envelope_rise.py" "$@"; }

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.0316228  # -30 dB
start_x_server || exit 1

# One rate up from the press on, 0.2 of the travel per second: by the mixing-desk law, whose
# stretch from -25 to -15 dB takes 0.15 of the travel, 13.33 dB a second there.
expected=13.333
# The most of the motion one of the server's cycles takes in: three of the fader's 5 ms ticks,
# 15 ms of that.
step=0.2
printf '[defaults]\nslow_up_rate = 0.2\nfast_up_rate = 0.2\n' >"$SESSION_DIR/mixer.toml"
"$python" - "$SESSION_DIR/tone.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2); out.setsampwidth(2); out.setframerate(48000)
    out.writeframes(b"".join(struct.pack("<hh", v, v) for v in
        (int(16384 * math.sin(2 * math.pi * 1000 * n / 48000)) for n in range(48000 * 30))))
PY

env QT_QUICK_BACKEND=software "$mixer" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
wait_for_window '^Tarvello mixer$' 20 || { cat "$SESSION_DIR/program.log"; fail "the window appears"; finish; }
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
sleep 0.5

# A quantum of 512 samples: the server's steps 10.7 ms apart, less than a tick of the fader.
pw-play --target stage --latency 512 "$SESSION_DIR/tone.wav" &
tone=$!
sleep 0.5
pw-record --target stage -P '{ stream.capture.sink = true }' --latency 512 --format f32 \
    --rate 48000 --channels 1 "$SESSION_DIR/output.wav" &
recorder=$!
sleep 0.6
xdotool mousemove "$(column 1)" "$((Y + FADER_TOP + 4))" mousedown 1
for _ in $(seq 100); do
    awk -v l="$(sink_db stage)" 'BEGIN { exit !(l >= -12) }' && break
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
kill "$tone"; wait "$tone" 2>/dev/null; tone=""

measured=$(rise "$SESSION_DIR/output.wav" -30 -24 -16)
read -r _ windows _ _ _ highest _ step_seen _ _ <<<"$measured"
check_that "the envelope rose through -24 ... -16 dB: $measured" test "${windows:-0}" -ge 20
# At its fastest, not at its median: a tick that comes late counts two ticks' worth and no
# more, so that it never jumps, and a loaded machine's stalls slow it. The rate it may never
# pass is what keeps the ears safe; the fastest windows show that it keeps to the profile.
check_that "at its fastest at the profile's $expected dB/s within 10 %, and never faster" \
    awk -v h="${highest:-0}" -v e="$expected" 'BEGIN { exit !(h >= 0.9 * e && h <= 1.1 * e) }'
check_that "nine in ten steps between the server's cycles no larger than one of the motion's, $step dB" \
    awk -v s="${step_seen:-999}" -v e="$step" 'BEGIN { exit !(s <= 1.1 * e) }'
# The negative controls: the same readings of ramps twice and half as fast, and of one in steps
# twice as large, fail.
rise --ramp "$(awk -v e="$expected" 'BEGIN { print 2 * e }')" "$SESSION_DIR/ramp.wav"
read -r _ _ _ _ _ fast _ _ <<<"$(rise "$SESSION_DIR/ramp.wav" -30 -24 -16)"
check_that "the check fails on a ramp twice as fast: $fast dB/s" \
    awk -v h="${fast:-0}" -v e="$expected" 'BEGIN { exit !(h > 1.1 * e) }'
rise --ramp "$(awk -v e="$expected" 'BEGIN { print e / 2 }')" "$SESSION_DIR/slow.wav"
read -r _ _ _ _ _ slow _ _ <<<"$(rise "$SESSION_DIR/slow.wav" -30 -24 -16)"
check_that "and on one half as fast: $slow dB/s" \
    awk -v h="${slow:-999}" -v e="$expected" 'BEGIN { exit !(h < 0.9 * e) }'
rise --ramp "$expected" "$SESSION_DIR/steps.wav" "$(awk -v s="$step" 'BEGIN { print 2 * s }')"
read -r _ _ _ _ _ _ _ large _ _ <<<"$(rise "$SESSION_DIR/steps.wav" -30 -24 -16)"
check_that "and the step check on steps twice as large: $large dB" \
    awk -v s="${large:-0}" -v e="$step" 'BEGIN { exit !(s > 1.1 * e) }'

close_program "$close_request"
check_equal "the mixer ends well when its window is closed" 0 "$CLOSED_STATUS"
# What it said, for whoever reads a failure.
[[ $CLOSED_STATUS == 0 ]] || tail -n 40 "$SESSION_DIR/program.log"
finish
