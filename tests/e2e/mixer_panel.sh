#!/usr/bin/env bash
# The example mixer panel in a real X server, as a user tries it: every fader opens at its
# channel's level, a tap shorter than the hold-off moves nothing, a held press takes a handle up
# to the pressed point, and the readout under it follows.
# Then the window is closed as a user closes it.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# The scene graph backend: "software", Qt Quick's software renderer, or "default", on the GL
# that Mesa emulates, as a user's machine without a graphics driver has it.
program=$1 close_request=$2 backend=${3:-software}

start_x_server || exit 1
backend_environment=(QT_QUICK_BACKEND=software)
if [[ $backend == default ]]; then
    backend_environment=(-u QT_QUICK_BACKEND)
    # Under AddressSanitizer, LeakSanitizer is off for this backend alone: it finds a few hundred
    # bytes that Mesa's GL modules allocated, and those are unloaded as the application closes
    # its display, before any check can run, so no suppression can name them. Every other check
    # of AddressSanitizer stays on, and the software renderer's run keeps the leak check.
    backend_environment+=("$(without_leak_check)")
fi
env "${backend_environment[@]}" "$program" >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
wait_for_window '^Mixer panel$' 20 || { cat "$SESSION_DIR/program.log"; fail "the window did not appear"; finish; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Channel N's fader column, on the screen: 20 from the panel's left, 90 apart, 50 wide.
column() { echo "$((X + 20 + 90 * ($1 - 1) + 25))"; }
# The top of channel N's handle: its light border's first row in the column.
handle_top() {
    convert "$1" -crop "1x400+$(column "$2")+$Y" +repage txt:- |
        awk -F'[,: ]+' '/#FFD9A0/ { print $2; exit }'
}
# The first picture once two in a row agree: the first frames may still be drawing the text.
picture() { convert "$1" -format '%#' info:; }
screenshot "$SESSION_DIR/start.png"
for _ in $(seq 20); do
    sleep 0.25
    screenshot "$SESSION_DIR/again.png"
    [[ $(picture "$SESSION_DIR/start.png") == $(picture "$SESSION_DIR/again.png") ]] && break
    mv "$SESSION_DIR/again.png" "$SESSION_DIR/start.png"
done
# The faders are 300 pixels high with a 15-pixel handle, from -72 dB at the bottom to 0 at the
# top: the handle's top stands 285 pixels below the fader's at -72, 95 at -24, 190 at -48.
top=$(handle_top "$SESSION_DIR/start.png" 1)
[[ -n $top ]] || { fail "no fader handle on the screen"; finish; }
fader_top=$((top - 95))
check_equal "every handle at its channel's level" \
    "95 190 285 95 95 190 285 0" \
    "$(for n in 1 2 3 4 5 6 7 8; do echo $(($(handle_top "$SESSION_DIR/start.png" "$n") - fader_top)); done | xargs)"

xdotool mousemove "$(column 5)" "$((Y + fader_top + 30))" click 1
sleep 0.5
screenshot "$SESSION_DIR/tap.png"
check_equal "a tap on channel 5 moves nothing" "$top" "$(handle_top "$SESSION_DIR/tap.png" 5)"

# Held until the handle arrives, 20 s at most; the climb takes about 1.6 s.
xdotool mousemove "$(column 3)" "$((Y + fader_top + 100))" mousedown 1
for _ in $(seq 40); do
    sleep 0.5
    screenshot "$SESSION_DIR/held.png"
    [[ $(handle_top "$SESSION_DIR/held.png" 3) == $((fader_top + 93)) ]] && break
done
xdotool mouseup 1
check_equal "a held press takes channel 3 up to the pressed point" "$((fader_top + 93))" \
    "$(handle_top "$SESSION_DIR/held.png" 3)"
# The readouts, as pixels that differ between the first picture and the held one. On the GL
# backend a text that did not change may still differ in a pixel or two between frames, as its
# glyphs move to a new cache: a changed readout differs in many more.
readout_changes() {
    local area
    area=50x16+$((X + 20 + 90 * ($1 - 1)))+$((Y + fader_top + 308))
    convert "$SESSION_DIR/start.png" -crop "$area" +repage "$SESSION_DIR/readout-start.png"
    convert "$SESSION_DIR/held.png" -crop "$area" +repage "$SESSION_DIR/readout-held.png"
    compare -metric AE -fuzz 10% "$SESSION_DIR/readout-start.png" "$SESSION_DIR/readout-held.png" \
        null: 2>&1
}
changes=$(readout_changes 3)
check_that "channel 3's readout changed: $changes pixels" test "${changes%.*}" -gt 40
changes=$(readout_changes 1)
check_that "channel 1's readout did not: $changes pixels" test "${changes%.*}" -lt 8

close_program "$close_request"
check_equal "the panel ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
