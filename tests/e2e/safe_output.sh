#!/usr/bin/env bash
# The safe output against the real sound server, measured on the sound of its real sink. A bad
# settings file is refused first. Then a steady level played into the safe sink is recorded from
# the real sink while pactl, wpctl and pw-cli set the safe sink's volume and mute. It starts at
# the real sink's level, with the real sink at 0 dB; the first sound fades in; no 100 ms rises
# faster than the rise and 5 %, however it was set (two windows across a cycle the machine lost
# are not compared: the loss brings the later one closer); nothing is heard above the ceiling,
# and a setting above it reads the ceiling; a fall is at once; an un-mute rises from silence.
# Ended by SIGTERM, it leaves the real sink at the level heard and hands the stream back, never
# louder.
# Usage: tests/e2e/safe_output.sh SAFE_OUTPUT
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
heard() { "$python" "$here/safe_output_audio.py" "$@"; }

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.1  # -20 dB
# A steady level, so that every sample reads as the gain it passed through.
"$python" -c "import sys; sys.path.insert(0, '$here'); from float_wav import write_float_wav
write_float_wav('$SESSION_DIR/level.wav', [0.5] * 48000 * 60)"
record() {
    pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 --format f32 \
        --rate 48000 --channels 1 "$1" &
    recorder=$!
    recording_from=$(date +%s%3N)
    at_exit 'end_daemon "$recorder"'
    sleep 0.3
}

# The level as the real sink at 0 dB sounds it, straight: what every figure is against.
pactl set-sink-volume stage 1.0
record "$SESSION_DIR/reference.wav"
pw-play --target stage --latency 256 "$SESSION_DIR/level.wav" &
player=$!
sleep 0.6
end_daemon "$player"
end_daemon "$recorder"
reference=$("$python" -c "import sys; sys.path.insert(0, '$here'); from float_wav import read_float_wav
s = read_float_wav('$SESSION_DIR/reference.wav'); print(max(abs(x) for x in s))")
pactl set-sink-volume stage 0.1

cat >"$SESSION_DIR/mixer.toml" <<'TOML'
[[device]]
name = "a console elsewhere"
osc = "127.0.0.1:10023"
scheme = "strip"

[[safe_output]]
sink = "stage"
ceiling = -6.0
rise = 10.0
TOML
# A bad settings file is one line naming where, and status 2, before anything is asked of the
# server; so is one with nothing to protect, and one that is not there.
# refused FILE WORDS, or with no FILE ("") the default one.
refused() {
    local said status
    said=$("$program" ${1:+--config "$1"} 2>&1)
    status=$?
    [[ $status == 2 && $(wc -l <<<"$said") == 1 && $said == *"$2"* ]] || echo "$status: $said"
}
printf '[[safe_output]]\nsink = "stage"\nrise = 0\n' >"$SESSION_DIR/bad.toml"
check_none "a rise of 0 is refused" \
    "$(refused "$SESSION_DIR/bad.toml" "bad.toml:3:8: rise: must be a number of dB a second")"
printf '[defaults]\nceiling = -3.0\n' >"$SESSION_DIR/none.toml"
check_none "a file with no output to protect is refused" \
    "$(refused "$SESSION_DIR/none.toml" "names no [[safe_output]]")"
check_none "a file that is not there is refused" \
    "$(refused "$SESSION_DIR/missing.toml" "missing.toml: no such file")"
check_none "and so is the default one, not there, said to be missing" \
    "$(XDG_CONFIG_HOME="$SESSION_DIR/nowhere" refused "" \
        "nowhere/tarvello/mixer.toml: no such file: it names the outputs to protect")"
printf '[[safe_output]]\nsink = "stage"\n[[' >"$SESSION_DIR/cut.toml"
check_none "a file cut inside a header is refused" \
    "$(refused "$SESSION_DIR/cut.toml" "cut.toml:3:3: Error while parsing table header")"
# A safe sink named as a sink the server has would leave the default output to that one.
pactl load-module module-null-sink sink_name=foyer >"$SESSION_DIR/foyer.module"
printf '[[safe_output]]\nsink = "stage"\nname = "foyer"\n' >"$SESSION_DIR/taken.toml"
check_none "a safe sink named as another sink is refused, both named" \
    "$(refused "$SESSION_DIR/taken.toml" "the safe sink for stage is named foyer, as a sink")"
pactl unload-module "$(cat "$SESSION_DIR/foyer.module")"
# A real sink not there yet is waited for, and said to be, with the sinks there are.
printf '[[safe_output]]\nsink = "balcony"\n' >"$SESSION_DIR/waiting.toml"
"$program" --config "$SESSION_DIR/waiting.toml" >"$SESSION_DIR/waiting.log" 2>&1 &
waiting=$!
told_waiting() { grep -q "waiting for sink balcony; the server has: stage$" "$SESSION_DIR/waiting.log"; }
check_that "a real sink not there is named once, with the server's sinks" wait_for 5 told_waiting
end_daemon "$waiting"
check_equal "once" 1 "$(grep -c "balcony" "$SESSION_DIR/waiting.log")"

"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
safe=$!
at_exit 'end_daemon "$safe"'
has_safe() { pactl get-sink-volume stage.safe >/dev/null 2>&1; }
real_at_unity() { [[ $(sink_db stage) == "0.00" ]]; }
check_that "the safe sink appears, the settings' other tables read as well" wait_for 5 has_safe
check_that "and brings the real sink to 0 dB" wait_for 5 real_at_unity
check_equal "it starts at the real sink's level, not at 100 %" "-20.00" "$(sink_db stage.safe)"
check_equal "it is the default output" "stage.safe" "$(pactl get-default-sink)"

record "$SESSION_DIR/heard.wav"
pw-play --latency 256 "$SESSION_DIR/level.wav" &
player=$!
at_exit 'end_daemon "$player"'
sleep 2.5
# The safe sink's node, as wpctl and pw-cli name it.
safe_id=$(pactl list sinks | awk '/^\tName: / { named = $2 == "stage.safe" }
    named && /object.id = / { gsub(/"/, "", $3); print $3; exit }')
# Up to 0 dB three ways, each from -40 dB, each above the ceiling.
up_ways=("pactl set-sink-volume stage.safe 1.0"
    "wpctl set-volume $safe_id 1.0"
    "pw-cli set-param $safe_id Props {channelVolumes:[1.0,1.0]}")
for way in "${up_ways[@]}"; do
    pactl set-sink-volume stage.safe 0.01
    sleep 1
    # shellcheck disable=SC2086 # the words of the command
    $way >/dev/null
    sleep 4
    check_equal "set to 0 dB by ${way%% *}, the sink reads the ceiling" "-6.00" "$(sink_db stage.safe)"
done
pactl set-sink-mute stage.safe 1
sleep 1
pactl set-sink-mute stage.safe 0
sleep 6
# The recording starts a little after its program; the steady level before the end gives room.
handed_back=$(($(date +%s%3N) - recording_from - 500))
kill -TERM "$safe"
wait "$safe"
check_equal "SIGTERM ends it cleanly" 0 "$?"
sleep 1
end_daemon "$recorder"
check_equal "it leaves the real sink at the level heard" "-6.00" "$(sink_db stage)"
stage_index=$(pactl list short sinks | awk '$2 == "stage" { print $1 }')
check_that "and the stream back in it" \
    grep -q "^[0-9]*[[:space:]]${stage_index}[[:space:]]" <(pactl list short sink-inputs)

figures=$(heard "$SESSION_DIR/heard.wav" "$reference" "$handed_back")
check_that "the first sound fades in from silence: $(value first "$figures") dB" \
    below "$(value first "$figures")" -50
check_that "no 100 ms rises faster than 10 dB/s and 5 %: $(value fastest "$figures")" \
    below "$(value fastest "$figures")" 10.5
check_that "the machine lost few cycles, which the windows step over: $(value losses "$figures")" \
    below "$(value losses "$figures")" 300
check_that "nothing is heard above the ceiling: $(value loudest "$figures") dB" \
    below "$(value loudest "$figures")" -5.9
check_that "a fall is heard within 10 ms: $(value slowest_fall "$figures") ms" \
    below "$(value slowest_fall "$figures")" 10
# The real sink takes the level over, then the output falls silent while the stream moves.
check_that "ended, it is quieter for a moment: $(value dip "$figures") ms" \
    below "$(value dip "$figures")" 250
end_level=$(value end "$figures")
check_that "and the end, a second after, as loud as before: $end_level dB" \
    awk -v l="$end_level" 'BEGIN { exit !(l > -6.2 && l < -5.8) }'
for wrong in jump fast; do
    heard "--$wrong" "$SESSION_DIR/$wrong.wav" "$reference"
    fastest=$(value fastest "$(heard "$SESSION_DIR/$wrong.wav" "$reference")")
    check_that "the check fails on a level set straight up, and on one rising at 12 dB/s: $wrong $fastest" \
        awk -v f="$fastest" 'BEGIN { exit !(f > 10.5) }'
done
finish
