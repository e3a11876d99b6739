#!/usr/bin/env bash
# tarvello-mixer against the real sound server, headless, in an X server with real pointer
# input, as a user and another mixer meet it: it opens at the server's levels and writes
# nothing; a held press raises a sink's volume no faster than the profile allows and stops at
# the ceiling; a level set elsewhere moves an untouched fader but not one under a finger; the
# guard brings a level back down; a stream comes and goes as a strip; the server going away is
# said in words, and coming back shows its levels, written by no one; two panels stay in step.
# Usage: tests/e2e/mixer_sound_server.sh MIXER CLOSE_REQUEST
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
player=""
at_exit 'end_daemon "$player"'

prepare_sound_server
null_sinks stage monitors
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.1        # -20 dB
set_sink monitors 0.01    # -40 dB
start_x_server || exit 1

# What the server tells its clients while the mixer starts: a volume set would be a change.
pactl subscribe >"$SESSION_DIR/events.log" 2>&1 &
subscriber=$!
sleep 0.3
start_mixer "$SESSION_DIR/program.log" || { fail "the window appears"; finish; }
two_strips() { screenshot "$SESSION_DIR/start.png"; [[ $(handles "$SESSION_DIR/start.png") == 2 ]]; }
check_that "a strip for each sink" wait_for 10 two_strips
sleep 0.5
kill "$subscriber"
wait "$subscriber" 2>/dev/null

# The keyboard: Tab gives the first fader the focus, which it shows.
focus_ring() { [[ $(convert "$1" -crop "1x200+$(($(fader_left "$2") + 1))+$((Y + 100))" +repage txt:- |
    grep -ci '#4DA3FF') -gt 100 ]]; }
xdotool windowfocus --sync "$WINDOW" key Tab
focused() { screenshot "$SESSION_DIR/focus.png"; focus_ring "$SESSION_DIR/focus.png" 1; }
check_that "Tab gives the first fader the focus, and it shows" wait_for 5 focused
second_unfocused() { ! focus_ring "$SESSION_DIR/focus.png" 2; }
check_that "and the second shows none" second_unfocused

# 1. Opening writes nothing.
check_equal "the sink's volume is unchanged after the start" "-20.00" "$(sink_db stage)"
check_none "and no sink changed while it started" "$(grep "'change' on sink #" "$SESSION_DIR/events.log")"
stage_top=$(handle_top "$SESSION_DIR/start.png" 1)
monitors_top=$(handle_top "$SESSION_DIR/start.png" 2)
fader_top=$((monitors_top - $(depth_of -40)))
check_equal "it opens at the server's -20 dB" "$(depth_of -20)" "$((stage_top - fader_top))"

# 3. A level set elsewhere moves an untouched fader; under a finger it does not.
pactl set-sink-volume stage 0.5   # -6 dB
moved() { screenshot "$SESSION_DIR/moved.png"; [[ $(handle_top "$SESSION_DIR/moved.png" 1) != "$stage_top" ]]; }
check_that "a level set elsewhere moves the untouched fader" wait_for 5 moved
stage_top=$(handle_top "$SESSION_DIR/moved.png" 1)
xdotool mousemove "$(column 1)" "$((Y + stage_top + 12))" mousedown 1
sleep 0.5
pactl set-sink-volume stage 0.1
sleep 0.5
screenshot "$SESSION_DIR/held.png"
check_equal "under a finger the fader stays where the finger holds it" "$stage_top" \
    "$(handle_top "$SESSION_DIR/held.png" 1)"
xdotool mouseup 1
released() { screenshot "$SESSION_DIR/released.png"; [[ $(handle_top "$SESSION_DIR/released.png" 1) -gt "$stage_top" ]]; }
check_that "after the release the newest level shows" wait_for 5 released
check_equal "and the finger wrote nothing" "-20.00" "$(sink_db stage)"

# 2. A held press raises the volume no faster than the profile, and 4. stops at the ceiling.
pactl set-sink-volume monitors 0.01
sleep 0.3
started=$(now_ms)
xdotool mousemove "$(column 2)" "$((Y + fader_top))" mousedown 1
sleep 1
level=$(sink_db monitors)
elapsed=$(($(now_ms) - started))
highest=$(law position "$(awk -v a="$(law level -40)" -v b="$(most_travel "$elapsed")" 'BEGIN { print a + b }')")
check_that "after $elapsed ms it rose, to $level dB" awk -v l="$level" 'BEGIN { exit !(l > -40) }'
check_that "no faster than the profile allows: at most $highest dB" \
    awk -v l="$level" -v h="$highest" 'BEGIN { exit !(l <= h + 0.05) }'
at_ceiling() { [[ $(sink_db monitors) == "0.00" ]]; }
check_that "held on, it stops at the ceiling, 0 dB" wait_for 10 at_ceiling
sleep 0.5
check_equal "and goes no further" "0.00" "$(sink_db monitors)"
xdotool mouseup 1

# A touch keeps a device's balance: every channel scaled together.
xdotool mouseup 1
pactl set-sink-volume monitors 0.5 0.25   # left -6 dB, right -12 dB
sleep 0.3
screenshot "$SESSION_DIR/balance.png"
monitors_top=$(handle_top "$SESSION_DIR/balance.png" 2)
xdotool mousemove "$(column 2)" "$((Y + monitors_top + 12 + 100))" mousedown 1
lowered() { [[ $(sink_db monitors) != "-6.02" ]]; }
wait_for 5 lowered
sleep 0.3
xdotool mouseup 1
sleep 0.3
read -r left right <<<"$(pactl get-sink-volume monitors | awk -F' / ' 'NR == 1 { l = $3; r = $5; sub(/ dB.*/, "", l); sub(/ dB.*/, "", r); print l, r }')"
check_that "a touch keeps the balance: left $left dB, right $right dB" \
    awk -v l="$left" -v r="$right" 'BEGIN { d = l - r; exit !(l < -6.1 && d > 5.9 && d < 6.15) }'

# 5. A stream comes as a strip and goes.
paplay --raw --rate=48000 --channels=2 --format=s16le --device=stage /dev/zero &
player=$!
three() { screenshot "$SESSION_DIR/stream.png"; [[ $(handles "$SESSION_DIR/stream.png") == 3 ]]; }
check_that "a stream appears as a strip" wait_for 10 three
kill "$player"; wait "$player" 2>/dev/null; player=""
two() { screenshot "$SESSION_DIR/gone.png"; [[ $(handles "$SESSION_DIR/gone.png") == 2 ]]; }
check_that "and goes when it ends" wait_for 10 two

# Names from outside are plain text: an image named in a stream's name is never fetched.
python3 -c '
import socket, sys
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    print("fetched", flush=True)
    connection.close()
' >"$SESSION_DIR/fetched.log" &
fetcher=$!
port_told() { [[ -s $SESSION_DIR/fetched.log ]]; }
wait_for 5 port_told
port=$(head -n 1 "$SESSION_DIR/fetched.log")
paplay --raw --rate=48000 --channels=2 --format=s16le --device=stage \
    --property=application.name="<img src=\"http://127.0.0.1:$port/p.png\"><b>x</b>" /dev/zero &
player=$!
check_that "a stream named in markup appears as a strip" wait_for 10 three
sleep 1
check_none "and the image its name holds is never fetched" "$(tail -n +2 "$SESSION_DIR/fetched.log")"
kill "$player" "$fetcher"; wait "$player" "$fetcher" 2>/dev/null; player=""
check_that "it goes again" wait_for 10 two

# 6. The server goes away and comes back.
levels_before="$(sink_db stage) $(sink_db monitors)"
stop_pulse_interface
said() { screenshot "$SESSION_DIR/away.png"; shows_status "$SESSION_DIR/away.png"; }
check_that "the window says the server went away" wait_for 10 said
check_equal "its strips stay, disabled" "2 0" \
    "$(strips_drawn "$SESSION_DIR/away.png") $(handles "$SESSION_DIR/away.png")"
start_pulse_interface
back() { screenshot "$SESSION_DIR/back.png"; ! shows_status "$SESSION_DIR/back.png" && [[ $(handles "$SESSION_DIR/back.png") == 2 ]]; }
check_that "when it is back, so are the strips" wait_for 10 back
check_equal "at the server's levels, which nobody wrote" "$levels_before" "$(sink_db stage) $(sink_db monitors)"

# 7. Two panels on one server stay in step: what a finger does on one shows on the other.
QT_QUICK_BACKEND=software "$mixer" >"$SESSION_DIR/second.log" 2>&1 &
second_pid=$!
second=""
for _ in $(seq 100); do
    second=$(xdotool search --onlyvisible --name '^Tarvello mixer$' | grep -vx "$WINDOW" | head -n 1)
    [[ -n $second ]] && break
    sleep 0.1
done
xdotool windowmove "$second" 500 0
sleep 1
screenshot "$SESSION_DIR/two.png"
second_top() { X=500 handle_top "$1" 1; }
before=$(second_top "$SESSION_DIR/two.png")
xdotool mousemove "$(column 1)" "$((Y + fader_top + TRAVEL))" mousedown 1
quieter() { [[ $(sink_db stage) != "-20.00" ]]; }
wait_for 5 quieter
sleep 0.3
xdotool mouseup 1
in_step() { screenshot "$SESSION_DIR/step.png"; [[ $(second_top "$SESSION_DIR/step.png") -gt "$before" ]]; }
check_that "two panels stay in step" wait_for 5 in_step
kill "$second_pid"
wait "$second_pid" 2>/dev/null

close_program "$close_request"
check_equal "the mixer ends well when its window is closed" 0 "$CLOSED_STATUS"
# What it said, for whoever reads a failure.
[[ $CLOSED_STATUS == 0 ]] || tail -n 40 "$SESSION_DIR/program.log"

# 8. A bad settings file: one line naming the file, the line and the key, and status 2.
printf '[[channel]]\nsink = "stage"\nceiling = "loud"\n' >"$SESSION_DIR/bad.toml"
message=$("$mixer" --config "$SESSION_DIR/bad.toml" 2>&1)
check_equal "a bad settings file ends with status 2" 2 "$?"
check_equal "and says where and what" "tarvello-mixer: $SESSION_DIR/bad.toml:3:11: ceiling: must be a number" "$message"

# 4. The guard brings a level raised elsewhere back down to the ceiling.
printf '[[channel]]\nsink = "stage"\nceiling = -6.0\nguard = true\n' >"$SESSION_DIR/guard.toml"
start_mixer "$SESSION_DIR/guard.log" --config "$SESSION_DIR/guard.toml" ||
    fail "the guarded mixer's window appears"
sleep 0.5
pactl set-sink-volume stage 1.0
guarded() { [[ $(sink_db stage) == "-6.00" ]]; }
check_that "with the guard, a level raised above the ceiling comes back down" wait_for 5 guarded
pactl set-sink-volume stage 0.1
sleep 0.3
check_equal "lowering it is never the danger" "-20.00" "$(sink_db stage)"
close_program "$close_request"

# 8. A configured application's strip holds each of its streams, and moves them together.
pair=()
for _ in 1 2; do
    paplay --raw --rate=48000 --channels=2 --format=s16le --device=stage \
        --property=application.name="Pair player" /dev/zero &
    pair+=($!)
done
at_exit 'kill "${pair[@]}" 2>/dev/null'
# The level in dB of each stream of the pair, by the server's numbers.
pair_dbs() {
    pactl list sink-inputs | awk -F' / ' '
        /^Sink Input #/ { volume = "" }
        /^[[:space:]]*Volume:/ { volume = $3; sub(/ dB.*/, "", volume) }
        /application.name = "Pair player"/ { print volume }' | xargs
}
both_there() { [[ $(pair_dbs) == *" "* ]]; }
wait_for 10 both_there
# Apart to begin with: one at -6 dB.
pactl set-sink-input-volume "$(pactl list sink-inputs | awk '
    /^Sink Input #/ { number = substr($3, 2) }
    /application.name = "Pair player"/ { print number; exit }')" 0.5
printf '[[channel]]\nstream = "Pair player"\n' >"$SESSION_DIR/pair.toml"
start_mixer "$SESSION_DIR/pair.log" --config "$SESSION_DIR/pair.toml" ||
    fail "the window with the pair's strip appears"
one() { screenshot "$SESSION_DIR/pair.png"; [[ $(handles "$SESSION_DIR/pair.png") == 1 ]]; }
check_that "two streams of one application: one strip" wait_for 10 one
before=$(pair_dbs)
pair_top=$(handle_top "$SESSION_DIR/pair.png" 1)
xdotool mousemove "$(column 1)" "$((Y + pair_top + 12 + 120))" mousedown 1
both_lower() {
    read -r first second <<<"$(pair_dbs)"
    awk -v a="$first" -v b="$second" 'BEGIN { exit !(a < -10 && b < -10) }'
}
check_that "a press on it lowers both, from $before" wait_for 10 both_lower
xdotool mouseup 1
sleep 0.3
read -r first second <<<"$(pair_dbs)"
check_equal "together" "$first" "$second"
close_program "$close_request"
kill "${pair[@]}" 2>/dev/null
wait "${pair[@]}" 2>/dev/null

# Full screen, under X with no window manager, where Qt's own request goes unheard: the whole
# screen, and still so five seconds on, once the strips have come.
start_mixer "$SESSION_DIR/full.log" --fullscreen || fail "the full-screen window appears"
sleep 5
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
check_equal "--fullscreen fills the screen, and stays so" "0 0 1024 768" "$X $Y $WIDTH $HEIGHT"
close_program "$close_request"

# Where Qt's event loop is not GLib's, the window says why it has no sound server.
mixer_environment=(QT_QUICK_BACKEND=software QT_NO_GLIB=1)
start_mixer "$SESSION_DIR/no_glib.log" || fail "the mixer's window appears without GLib's loop"
said_why() { screenshot "$SESSION_DIR/no_glib.png"; shows_status "$SESSION_DIR/no_glib.png"; }
check_that "without GLib's loop the window says why there is no sound server" wait_for 10 said_why
check_none "and it is no client of the server" "$(pactl list clients | grep -i tarvello)"
close_program "$close_request"
mixer_environment=()
finish
