#!/usr/bin/env bash
# The example mixer panel in a real X server, as a user tries it: every fader opens at its
# quietest, a tap shorter than the hold-off moves nothing, a held press takes a handle up to the
# pressed point, and the readout under it follows.
# Then the window is closed as a user closes it.
set -uo pipefail
here=$(dirname "$0")
source "$here/../../scripts/xsession.sh"
source "$here/../support/checks.sh"
trap stop_session EXIT
program=$1 close_request=$2

start_x_server || exit 1
# Qt Quick's software renderer: Xvfb has no graphics card, and the GL that Mesa emulates for it
# keeps 5 KiB that LeakSanitizer reports at the close, in its own modules, gone by then.
QT_QUICK_BACKEND=software "$program" >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Mixer panel$' | head -n 1)
[[ -n $WINDOW ]] || { cat "$SESSION_DIR/program.log"; fail "the window did not appear"; finish; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Channel N's fader column, on the screen: 20 from the panel's left, 90 apart, 50 wide.
column() { echo "$((X + 20 + 90 * ($1 - 1) + 25))"; }
# The top of channel N's handle: its light border's first row in the column.
handle_top() {
    convert "$1" -crop "1x400+$(column "$2")+$Y" +repage txt:- |
        awk -F'[,: ]+' '/#FFD9A0/ { print $2; exit }'
}
screenshot "$SESSION_DIR/start.png"
top=$(handle_top "$SESSION_DIR/start.png" 1)
[[ -n $top ]] || { fail "no fader handle on the screen"; finish; }
check_equal "every handle at the same place" "$top $top $top $top $top $top $top $top" \
    "$(for n in 1 2 3 4 5 6 7 8; do handle_top "$SESSION_DIR/start.png" "$n"; done | xargs)"

# The faders are 300 pixels high with a 15-pixel handle: at the quietest, the handle's top is
# 285 below the fader's.
fader_top=$((top - 285))
xdotool mousemove "$(column 5)" "$((Y + fader_top + 100))" click 1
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
# The readout under channel 3: no longer the picture of "-72.0 dB" that channel 1 still shows.
readout() { convert "$1" -crop "50x16+$((X + 20 + 90 * ($2 - 1)))+$((Y + fader_top + 308))" +repage -format '%#' info:; }
check_that "channel 3's readout changed" test "$(readout "$SESSION_DIR/held.png" 3)" != \
    "$(readout "$SESSION_DIR/start.png" 3)"
check_equal "channel 1's readout did not" "$(readout "$SESSION_DIR/start.png" 1)" \
    "$(readout "$SESSION_DIR/held.png" 1)"

close_program "$close_request"
check_equal "the panel ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
