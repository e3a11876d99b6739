#!/usr/bin/env bash
# tarvello-mixer against a real digital audio workstation as a network mixer: an Ardour session
# headless, its OSC surface on, in an X server with real pointer input. The strips open at the
# session's gains and write nothing; a held press raises a track's gain no faster than the
# profile, as a second OSC client sees it, and Ardour's own meter follows, as the panel's does;
# a gain set by that client moves an untouched fader but not one under a finger; the ceiling
# and the guard hold; mutes go both ways;
# Ardour stopped shows the strips offline, and started again shows its gains, written by no
# one; packets from strangers change nothing.
# Usage: tests/e2e/mixer_ardour.sh MIXER CLOSE_REQUEST PEER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=scripts/ardour.sh
source "$here/../../scripts/ardour.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/mixer_window.sh
source "$here/mixer_window.sh"
mixer=$1 close_request=$2 peer=$3

prepare_ardour -10 -20 -30 || { fail "an Ardour session is made"; finish; }
start_ardour || { fail "Ardour starts"; finish; }
start_x_server || exit 1
start_accessibility_bus || { fail "the session bus starts"; finish; }
# A second surface: every gain change and, every 100 ms, the meters in dB.
daemon "$peer" watch "$ARDOUR_PORT" 130 "$SESSION_DIR/feedback.log"
levels() { "$peer" levels "$ARDOUR_PORT" | tr '\n' ' '; }
gain_of() { "$peer" levels "$ARDOUR_PORT" | awk -v s="$1" '$1 == s { print $2 }'; }
# Input monitoring, so that each track's meter reads the DC input through its gain: asked
# until the meters show it, since a session just loaded may not take it yet.
monitored() {
    for strip in 1 2 3; do "$peer" send "$ARDOUR_PORT" /strip/monitor_input "i:$strip" i:1; done
    sleep 0.3
    [[ $(awk '$2 == "/strip/meter" && $4 > -100 { n[$3] = 1 } END { print length(n) }' \
        "$SESSION_DIR/feedback.log") == 3 ]]
}
if wait_for 10 monitored; then
    pass "Ardour's meters read the input through each track"
else
    fail "Ardour's meters read the input through each track"
    tail -30 "$ARDOUR_DIR/ardour.log"
    grep '/strip/meter' "$SESSION_DIR/feedback.log" | tail -5
fi
before=$(levels)
check_equal "the session's gains" "1 -10.00 2 -20.00 3 -30.00 " "$before"

cat >"$SESSION_DIR/mixer.toml" <<TOML
[[device]]
name = "desk"
osc = "127.0.0.1:$ARDOUR_PORT"
renew = 1

[[channel]]
label = "Track 1"
device = "desk"
strip = 1

[[channel]]
label = "Track 2"
device = "desk"
strip = 2
ceiling = -10
guard = true
TOML
started=$(now_ms)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_mixer "$SESSION_DIR/program.log" --config "$SESSION_DIR/mixer.toml" ||
    { fail "the window appears"; finish; }
two_strips() { screenshot "$SESSION_DIR/start.png"; [[ $(handles "$SESSION_DIR/start.png") == 2 ]]; }
check_that "a strip for each channel, once Ardour answers" wait_for 10 two_strips
sleep 2.5  # two renewals

# 1. The strips open at the session's gains, and Ardour's are unchanged.
check_equal "Ardour's gains are unchanged after the start" "$before" "$(levels)"
check_none "and no surface was told of a change" \
    "$(awk -v t="$started" '$1 > t && $2 == "/strip/gain"' "$SESSION_DIR/feedback.log")"
screenshot "$SESSION_DIR/start.png"
one_top=$(handle_top "$SESSION_DIR/start.png" 1)
two_top=$(handle_top "$SESSION_DIR/start.png" 2)
fader_top=$((one_top - $(depth_of -10)))
check_equal "each strip shows its track's gain" "$(depth_of -20)" "$((two_top - fader_top))"

# 2. A press held above the handle raises the gain at the profile's rates, and the meter
# follows.
pressed=$(now_ms)
xdotool mousemove "$(column 1)" "$((Y + fader_top))" mousedown 1
sleep 1.5
awk -v t="$pressed" '$1 > t && $2 == "/strip/gain" && $3 == 1 { print $1 - t, $4 }' \
    "$SESSION_DIR/feedback.log" >"$SESSION_DIR/rise.txt"
check_that "the gain rose, as the second client saw it" \
    awk 'END { exit !(NR > 10 && $2 > -10) }' "$SESSION_DIR/rise.txt"
start_position=$(law level -10)
too_fast=""
while read -r ms level; do
    allowed=$(law position "$(awk -v a="$start_position" -v b="$(most_travel "$ms")" 'BEGIN { print a + b }')")
    awk -v l="$level" -v h="$allowed" 'BEGIN { exit !(l > h + 0.05) }' &&
        too_fast+="$level dB at $ms ms (at most $allowed); "
done <"$SESSION_DIR/rise.txt"
check_none "no faster than the profile at any time" "$too_fast"
xdotool mouseup 1
sleep 0.5
last=$(gain_of 1)
# The meter is told when it changes: its last word is its reading.
meter=$(awk '$2 == "/strip/meter" && $3 == 1 { m = $4 } END { print m }' "$SESSION_DIR/feedback.log")
check_that "Ardour's meter follows: $meter dBFS of -6.02 through $last dB" \
    awk -v m="$meter" -v g="$last" 'BEGIN { exit !(m != "" && (m - (g - 6.02))^2 < 0.25) }'
# And the panel's meter, read over AT-SPI, shows what Ardour's does.
panel_meter() { /usr/bin/python3 "$here/mixer_meter.py" "Track 1"; }
metered() { awk -v m="$(panel_meter)" -v g="$(gain_of 1)" 'BEGIN { exit !(m != "none" && (m - (g - 6.02))^2 < 1) }'; }
check_that "the panel's meter reads the DC through the gain: $(panel_meter) dBFS" wait_for 10 metered

# The ceiling, 0 dB: held on, the gain stops there.
xdotool mousedown 1
at_ceiling() { [[ $(gain_of 1) == "0.00" ]]; }
check_that "held on, it stops at the ceiling, 0 dB" wait_for 15 at_ceiling
sleep 0.5
check_equal "and goes no further" "0.00" "$(gain_of 1)"
xdotool mouseup 1

# 3. A gain from the second client moves the untouched fader; under a finger it does not.
"$peer" send "$ARDOUR_PORT" /strip/gain i:1 f:-15
moved() { screenshot "$SESSION_DIR/moved.png"; [[ $(handle_top "$SESSION_DIR/moved.png" 1) == $((fader_top + $(depth_of -15))) ]]; }
check_that "a gain set elsewhere moves the untouched fader" wait_for 5 moved
one_top=$(handle_top "$SESSION_DIR/moved.png" 1)
xdotool mousemove "$(column 1)" "$((Y + one_top + 12))" mousedown 1
sleep 0.5
"$peer" send "$ARDOUR_PORT" /strip/gain i:1 f:-25
sleep 0.5
screenshot "$SESSION_DIR/held.png"
check_equal "under a finger the fader stays where the finger holds it" "$one_top" \
    "$(handle_top "$SESSION_DIR/held.png" 1)"
xdotool mouseup 1
newest() { screenshot "$SESSION_DIR/released.png"; [[ $(handle_top "$SESSION_DIR/released.png" 1) == $((fader_top + $(depth_of -25))) ]]; }
check_that "after the release the newest gain shows" wait_for 5 newest
check_equal "and the finger wrote nothing" "-25.00" "$(gain_of 1)"

# 4. The guard: a gain raised above the ceiling elsewhere comes back down to it.
"$peer" send "$ARDOUR_PORT" /strip/gain i:2 f:-3
guarded() { [[ $(gain_of 2) == "-10.00" ]]; }
check_that "the guard brings track 2 back down to its ceiling, -10 dB" wait_for 5 guarded

# 6. Packets from another port, good or bad, change nothing and crash nothing.
port=$("$peer" port "$PROGRAM_PID")
"$peer" burst "$port" <<'PACKETS'
/strip/gain i:1 f:6
/strip/gain i:1 f:nan
raw 2f7374726970
/strip/gain i:2 f:inf
PACKETS
"$peer" send "$port" /strip/gain i:1 f:0
sleep 0.5
screenshot "$SESSION_DIR/strangers.png"
check_equal "packets from strangers move nothing" "$((fader_top + $(depth_of -25)))" \
    "$(handle_top "$SESSION_DIR/strangers.png" 1)"
check_equal "and set nothing" "1 -25.00 2 -10.00 3 -30.00 " "$(levels)"
check_equal "each stranger is named once in the log" 2 \
    "$(grep -c 'which is not the device' "$SESSION_DIR/program.log")"
check_that "and the mixer runs on" kill -0 "$PROGRAM_PID"

# Mutes both ways: the panel's toggle mutes Ardour's strip, Ardour's mute shows on the panel,
# and the toggle again lifts the mute with the gain risen back to where it was.
mute_of() { "$peer" mutes "$ARDOUR_PORT" | awk -v s="$1" '$1 == s { print $2 }'; }
toggle_y=$((Y + 480 - 12 - 17))
xdotool mousemove "$(column 1)" "$toggle_y" click 1
one_muted() { [[ $(mute_of 1) == 1 ]]; }
check_that "the panel's toggle mutes Ardour's strip" wait_for 5 one_muted
"$peer" send "$ARDOUR_PORT" /strip/mute i:2 i:1
red() { [[ $(convert "$1" -crop "20x10+$(($(column "$2") - 10))+$((toggle_y - 5))" +repage txt:- | grep -ci '#C03030') -gt 50 ]]; }
two_shown() { screenshot "$SESSION_DIR/mutes.png"; red "$SESSION_DIR/mutes.png" 2; }
check_that "Ardour's own mute shows on the panel" wait_for 5 two_shown
xdotool mousemove "$(column 1)" "$toggle_y" click 1
one_back() { [[ $(mute_of 1) == 0 && $(gain_of 1) == "-25.00" ]]; }
check_that "the toggle again lifts the mute, the gain risen back to -25 dB" wait_for 10 one_back

# 5. Ardour stopped: the strips say offline; started again, they show its gains, which nobody
# wrote.
stop_ardour
offline() { screenshot "$SESSION_DIR/away.png"; shows_status "$SESSION_DIR/away.png" && [[ $(handles "$SESSION_DIR/away.png") == 0 ]]; }
check_that "the window says Ardour does not answer, its strips disabled" wait_for 5 offline
check_equal "and the strips stay" 2 "$(strips_drawn "$SESSION_DIR/away.png")"
start_ardour || { fail "Ardour starts again"; finish; }
back() { screenshot "$SESSION_DIR/back.png"; ! shows_status "$SESSION_DIR/back.png" && [[ $(handles "$SESSION_DIR/back.png") == 2 ]]; }
check_that "when it is back, so are the strips" wait_for 10 back
check_equal "at the session's gains, which nobody wrote" "$before" "$(levels)"
check_equal "the handles show them" "$((fader_top + $(depth_of -10))) $((fader_top + $(depth_of -20)))" \
    "$(handle_top "$SESSION_DIR/back.png" 1) $(handle_top "$SESSION_DIR/back.png" 2)"

close_program "$close_request"
[[ $CLOSED_STATUS == 0 ]] || cat "$SESSION_DIR/program.log"
check_equal "the mixer ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
