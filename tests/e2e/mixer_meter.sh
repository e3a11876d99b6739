#!/usr/bin/env bash
# The strips' peak meters against the real sound server, read over AT-SPI: a tone at -12 dBFS
# into a sink at 0 dB reads -12 on the sink's meter and on its stream's; silence falls below
# -60; a sink gone idle has no meter stream on it and suspends.
# Usage: tests/e2e/mixer_meter.sh MIXER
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
mixer=$1
player=""
at_exit 'end_daemon "$player"'

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 1.0  # 0 dB
start_x_server || exit 1
start_accessibility_bus || { fail "the session bus starts"; finish; }

# A 1 kHz tone whose peaks stand at -12 dBFS, for 30 s.
/usr/bin/python3 - "$SESSION_DIR/tone.wav" <<'PY'
import math, struct, sys, wave
amplitude = 10 ** (-12 / 20) * 32767
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2); out.setsampwidth(2); out.setframerate(48000)
    out.writeframes(b"".join(struct.pack("<hh", v, v) for v in
        (int(amplitude * math.sin(2 * math.pi * 1000 * n / 48000)) for n in range(48000 * 30))))
PY
paplay --device=stage --property=application.name=Tone "$SESSION_DIR/tone.wav" &
player=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_mixer "$SESSION_DIR/program.log" || { fail "the window appears"; finish; }
meter() { /usr/bin/python3 "$here/mixer_meter.py" "$1"; }
reads() { awk -v m="$(meter "$1")" -v lo="$2" -v hi="$3" 'BEGIN { exit !(m != "none" && m >= lo && m <= hi) }'; }
check_that "the sink's meter reads the tone's -12 dBFS" wait_for 10 reads stage -13 -11
check_that "and so does its stream's" wait_for 10 reads Tone -13 -11
ours() { pactl list source-outputs | grep -c 'media.name = "Peak meter"'; }
check_equal "one meter stream for each" 2 "$(ours)"

end_daemon "$player"
player=""
check_that "silence falls below -60 dBFS" wait_for 15 reads stage -1000 -60
no_meter() { [[ $(ours) == 0 ]]; }
check_that "the idle sink has no meter stream on it" wait_for 10 no_meter
suspended() { pactl list short sinks | grep -q 'stage.*SUSPENDED'; }
check_that "and suspends" wait_for 20 suspended
finish
