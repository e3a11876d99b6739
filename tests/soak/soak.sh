#!/usr/bin/env bash
# The real program in a private X server under seeded random pointer input for a while:
# presses of every button, drags in and out of the window, taps and page switches. It samples
# the resident memory every second, reports how much it grew after the first seconds, and
# checks at the end that the window still answers: a press held on a slider takes the handle
# to its target.
# Usage: tests/soak/soak.sh PROGRAM [SECONDS (600)] [SEED (1)]
set -uo pipefail
here=$(dirname "$0")
source "$here/../../scripts/xsession.sh"
trap stop_session EXIT
program=$1
seconds=${2:-600}
RANDOM=${3:-1}

start_session "$program" || exit 1
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
screenshot "$SESSION_DIR/start.png"
read -r left top < <(first_slider_corner "$SESSION_DIR/start.png")
[[ -n ${top:-} ]] || { echo "FAIL no slider handle on the screen"; exit 1; }

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status"; }
# A point in the window, or now and then well outside it.
somewhere() {
    if ((RANDOM % 5 == 0)); then
        echo "$((RANDOM % 1024)) $((RANDOM % 768))"
    else
        echo "$((X + RANDOM % WIDTH)) $((Y + RANDOM % HEIGHT))"
    fi
}
one_gesture() {
    local button=$((RANDOM % 3 + 1))
    case $((RANDOM % 5)) in
        0) xdotool mousemove $(somewhere) click "$button" ;;
        1) xdotool mousemove $(somewhere) mousedown "$button" mousemove $(somewhere) \
               sleep "0.$((RANDOM % 5))" mouseup "$button" ;;
        2) xdotool mousemove $(somewhere) mousedown 1 sleep "0.$((RANDOM % 9))" mouseup 1 ;;
        # The tabs, at the top left of the window.
        3) xdotool mousemove "$((X + 20 + RANDOM % 150))" "$((Y + 12))" click 1 ;;
        4) xdotool mousemove $(somewhere) mousedown 3 mousemove $(somewhere) mousedown 1 \
               mouseup 3 mousemove $(somewhere) mouseup 1 ;;
    esac
}

start=$SECONDS
baseline=""
peak=0
last_sample=-1
while ((SECONDS - start < seconds)); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || { echo "FAIL the program ended during the soak"; exit 1; }
    one_gesture
    if ((SECONDS != last_sample)); then
        last_sample=$SECONDS
        rss=$(rss_kb)
        # Memory is compared from five seconds in, once fonts and caches have been filled.
        [[ -z $baseline && $((SECONDS - start)) -ge 5 ]] && baseline=$rss
        ((rss > peak)) && peak=$rss
    fi
done
final=$(rss_kb)

# Back to the first page, with every button up, then one long press on the first slider.
xdotool mouseup 1 mouseup 2 mouseup 3 2>/dev/null
xdotool mousemove "$((X + 30))" "$((Y + 12))" click 1
sleep 0.5
# Held long enough for a machine under load: the travel itself takes a third of a second.
xdotool mousemove "$((left + 25))" "$((top + 200))" mousedown 1 sleep 3 mouseup 1
sleep 0.3
screenshot "$SESSION_DIR/end.png"
first=$(handle_tops "$SESSION_DIR/end.png" "$left" "$top" | cut -d' ' -f1)

echo "soak: $seconds s, resident memory ${baseline:-?} KiB after 5 s, $final KiB at the end," \
    "peak $peak KiB: growth $((final - ${baseline:-final})) KiB"
if [[ $first == 193 ]]; then
    echo "ok   the window still answers: a press held on slider 1 took its handle to 193"
    echo "1 passed, 0 failed"
else
    echo "FAIL the window does not answer: slider 1's handle is at '${first}' after a held press"
    echo "0 passed, 1 failed"
    exit 1
fi
