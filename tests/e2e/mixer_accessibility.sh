#!/usr/bin/env bash
# The mixer to assistive technology, over a real AT-SPI bus on a private session bus: each
# strip's fader a slider named by its channel, at the server's level; a value set through it
# travels there under the fader's rules and reaches the server; its mute button, pressed
# through it, mutes the sink.
# Usage: tests/e2e/mixer_accessibility.sh MIXER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
mixer=$1

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.1  # -20 dB
start_x_server || exit 1
start_accessibility_bus || { fail "the session bus starts"; finish; }

# A configured sink the server does not have: said in the log, and in words on its strip.
printf '[[channel]]\nsink = "stage"\n\n[[channel]]\nsink = "NoSuchSink"\n' >"$SESSION_DIR/mixer.toml"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QUICK_BACKEND=software "$mixer" --config "$SESSION_DIR/mixer.toml" \
    >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
wait_for_window '^Tarvello mixer$' 20 || { cat "$SESSION_DIR/program.log"; fail "the window appears"; finish; }
# Debian's interpreter, for Debian's pyatspi.
while read -r verdict what; do
    if [[ $verdict == ok ]]; then pass "$what"; else fail "$what"; fi
done < <(/usr/bin/python3 "$here/mixer_accessibility.py" stage -20 -30 "not found")
check_that "the log names the setting and what the server has" grep -qF \
    "tarvello-mixer: $SESSION_DIR/mixer.toml:5: channel.sink: no sink \"NoSuchSink\"; the server has: stage" \
    "$SESSION_DIR/program.log"
check_equal "and the server has it" "-30.00" "$(sink_db stage)"
check_equal "the mute pressed through it mutes the sink" "Mute: yes" "$(pactl get-sink-mute stage)"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
PROGRAM_PID=""
finish
