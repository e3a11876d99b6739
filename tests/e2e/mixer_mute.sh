#!/usr/bin/env bash
# A strip's mute against the real sound server, pressed as a user presses it: the sink is muted
# at once; pressed again, its volume is silence before the mute lifts, then rises, never faster
# than the profile, back to where it was, by the server's own record and on the recorded sound
# of a steady level through the sink. Muted elsewhere, the toggle shows it, and a press on the
# fader moves the level while the mute stays.
# Usage: tests/e2e/mixer_mute.sh MIXER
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
# Debian's interpreter, which needs nothing beyond its standard library here.
python=/usr/bin/python3
heard() { "$python" "$here/unmute_audio.py" "$@"; }

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.1  # -20 dB
"$python" - "$SOUND_DIR/level.wav" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(48000)
    out.writeframes(struct.pack("<h", 16384) * 48000 * 60)
PY
start_x_server || exit 1
start_mixer "$SESSION_DIR/program.log" || { fail "the window appears"; finish; }
muted() { [[ $(pactl get-sink-mute stage) == "Mute: yes" ]]; }
# The toggle, under the strip's readout at the window's foot; red while muted.
toggle_x=$(column 1) toggle_y=$((Y + 480 - 12 - 17))
shows_muted() {
    screenshot "$SESSION_DIR/toggle.png"
    [[ $(convert "$SESSION_DIR/toggle.png" -crop "20x10+$((toggle_x - 10))+$((toggle_y - 5))" +repage txt:- |
        grep -ci '#C03030') -gt 50 ]]
}
shown() { screenshot "$SESSION_DIR/start.png"; [[ $(handles "$SESSION_DIR/start.png") == 1 ]]; }
wait_for 10 shown

# The server's record while it matters: "MS MUTE LEVEL" at each change.
mute_and_level() { echo "$(pactl get-sink-mute stage | cut -d' ' -f2) $(sink_db stage)"; }
pw-play --target stage --latency 512 "$SOUND_DIR/level.wav" &
at_exit end_daemon "$!"
sleep 0.5
record_changes mute_and_level >"$SESSION_DIR/trace" &
recorder=$!
at_exit 'end_daemon "$recorder"'
pw-record --target stage -P '{ stream.capture.sink = true }' --latency 512 --format f32 \
    --rate 48000 --channels 1 "$SESSION_DIR/heard.wav" &
listener=$!
at_exit 'end_daemon "$listener"'
sleep 0.5

xdotool mousemove "$toggle_x" "$toggle_y" click 1
check_that "a press on the toggle mutes the sink at once" wait_for 2 muted
check_that "and the toggle shows it" wait_for 5 shows_muted
check_equal "the level stays" "-20.00" "$(sink_db stage)"
sleep 0.5
pressed=$(now_ms)
xdotool click 1
back() { [[ $(sink_db stage) == "-20.00" ]] && ! muted; }
check_that "pressed again, the mute lifts and the level comes back" wait_for 10 back
sleep 0.4
end_daemon "$recorder"
end_daemon "$listener"

rising=$(awk -v t="$pressed" '$1 >= t { print }' "$SESSION_DIR/trace")
check_that "the mute lifts" grep -q ' no ' <<<"$rising"
falls=$(awk 'NR > 1 && $3 != "-inf" && last != "-inf" && $3 + 0 < last + 0 { print } { last = $3 }' <<<"$rising")
check_none "it only rises" "$falls"
# Each level heard, from the press on, no louder than a rise from silence at the profile's
# rates with no hold-off allows by then, its frames 16 ms apart: the old level at once would be
# far louder.
too_fast=$(while read -r at mute level; do
    [[ $level == -inf || $mute == yes ]] && continue
    bound=$(law position "$(most_travel "$((at - pressed + 120))" 16)")
    awk -v l="$level" -v b="$bound" 'BEGIN { exit !(l > b + 0.1) }' && echo "$((at - pressed)) ms: $level > $bound"
done <<<"$rising")
check_none "from silence, never faster than the profile, with no hold-off" "$too_fast"

# On the sound: a stretch of silence, then a rise from below -60 dB, by no more from one 10 ms
# block to the next than the profile's fast rate (0.570 of the travel a second) allows in 10 ms
# and one step of the rise at it: a frame's 16 ms, or two for a frame that came late; and in
# one of the server's cycles of 512 samples more, which a recorder on a loaded machine loses
# now and then, so that the block after it is heard a cycle early. Back to the old level within
# 0.5 dB. The same check fails on a recording where the old level comes back at once.
most_step=$(awk 'BEGIN { print 0.570 * (0.010 + 2 * 0.016 + 512 / 48000) }')
sound=$(heard "$SESSION_DIR/heard.wav" -20)
read -r _ silent _ first _ fastest _ off <<<"$sound"
check_that "the mute is heard as silence: $sound" test "${silent:-0}" -ge 5
check_that "then the level rises from below -60 dB" awk -v f="${first:-0}" 'BEGIN { exit !(f < -60) }'
check_that "no faster from block to block than $most_step of the travel" \
    awk -v f="${fastest:-1}" -v m="$most_step" 'BEGIN { exit !(f <= m) }'
check_that "and it ends at the old level" awk -v o="${off:-9}" 'BEGIN { exit !(o <= 0.5) }'
heard --jump "$SESSION_DIR/jump.wav" -20
read -r _ _ _ _ _ jump _ _ <<<"$(heard "$SESSION_DIR/jump.wav" -20)"
check_that "the check fails on an un-mute straight back to the old level: $jump" \
    awk -v f="${jump:-0}" -v m="$most_step" 'BEGIN { exit !(f > m) }'

# Muted elsewhere: shown; a press on the fader moves the level, and the mute stays.
pactl set-sink-mute stage 1
check_that "muted elsewhere, the toggle shows it" wait_for 5 shows_muted
top=$(handle_top "$SESSION_DIR/toggle.png" 1)
xdotool mousemove "$(column 1)" "$((Y + top + 12 + 100))" mousedown 1
lower() { awk -v l="$(sink_db stage)" 'BEGIN { exit !(l < -25) }'; }
check_that "a press on the fader moves the level while muted" wait_for 5 lower
xdotool mouseup 1
check_that "and the mute stays" muted
finish
