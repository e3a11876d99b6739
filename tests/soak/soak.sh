#!/usr/bin/env bash
# The real program in a private X server under seeded random pointer input for a while:
# presses of every button, drags in and out of the window, taps and page switches. It samples
# the resident memory every second and checks how much it grew after the first seconds, no
# more than SOAK_GROWTH_KIB (1024 unless set), and at the end that the window still answers: a press held on a slider takes the handle
# to its target. Then it closes the window as a user does, and the program must end well.
# A seed gives the same gestures every time; a run stops after SECONDS, or after exactly
# GESTURES gestures where given, so that a run can be replayed to the gesture.
# Usage: tests/soak/soak.sh PROGRAM CLOSE_REQUEST [SECONDS (600)] [SEED (1)] [GESTURES]
#        tests/soak/soak.sh --print SEED GESTURES   (the gestures only, for a window at 0, 0)
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

# Sets P1, P2 and P3 to points in the window, or now and then well outside it. In the shell
# itself, not in $(...): bash reseeds RANDOM in every subshell, and the seed would not replay.
pick_points() {
    local name
    for name in P1 P2 P3; do
        if ((RANDOM % 5 == 0)); then
            printf -v "$name" '%s %s' "$((RANDOM % 1024))" "$((RANDOM % 768))"
        else
            printf -v "$name" '%s %s' "$((X + RANDOM % WIDTH))" "$((Y + RANDOM % HEIGHT))"
        fi
    done
}
printing=""
one_gesture() {
    local button=$((RANDOM % 3 + 1)) kind=$((RANDOM % 5)) pause=$((RANDOM % 9))
    local tab=$((X + 20 + RANDOM % 150))
    pick_points
    if [[ -n $printing ]]; then
        echo "$kind $button $pause $tab $P1 $P2 $P3"
        return
    fi
    # shellcheck disable=SC2086 # each point is two words, x and y
    case $kind in
        0) xdotool mousemove $P1 click "$button" ;;
        1) xdotool mousemove $P1 mousedown "$button" mousemove $P2 sleep "0.$((pause % 5))" \
               mouseup "$button" ;;
        2) xdotool mousemove $P1 mousedown 1 sleep "0.$pause" mouseup 1 ;;
        # The tabs, at the top left of the window.
        3) xdotool mousemove "$tab" "$((Y + 12))" click 1 ;;
        4) xdotool mousemove $P1 mousedown 3 mousemove $P2 mousedown 1 mouseup 3 mousemove $P3 \
               mouseup 1 ;;
    esac
}

if [[ $1 == --print ]]; then
    RANDOM=$2
    printing=yes X=0 Y=0 WIDTH=481 HEIGHT=399
    for _ in $(seq "$3"); do one_gesture; done
    exit 0
fi
program=$1
close_request=$2
seconds=${3:-600}
seed=${4:-1}
gestures=${5:-}
RANDOM=$seed

start_session "$program" || exit 1
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
screenshot "$SESSION_DIR/start.png"
read -r left top < <(first_slider_corner "$SESSION_DIR/start.png")
[[ -n ${top:-} ]] || { echo "FAIL no slider handle on the screen"; exit 1; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status"; }

start=$SECONDS
done_gestures=0
baseline=""
peak=0
last_sample=-1
while if [[ -n $gestures ]]; then ((done_gestures < gestures)); else ((SECONDS - start < seconds)); fi; do
    kill -0 "$PROGRAM_PID" 2>/dev/null || { echo "FAIL the program ended during the soak"; exit 1; }
    one_gesture
    done_gestures=$((done_gestures + 1))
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
# The travel takes a third of a second when the program has the processor; a loaded machine may
# give it much less, so the press is held until the handle arrives, for 20 s at most.
xdotool mousemove "$((left + 25))" "$((top + 200))" mousedown 1
for _ in $(seq 40); do
    sleep 0.5
    screenshot "$SESSION_DIR/end.png"
    first=$(handle_tops "$SESSION_DIR/end.png" "$left" "$top" | cut -d' ' -f1)
    [[ $first == 193 ]] && break
done
xdotool mouseup 1

echo "soak: seed $seed, $done_gestures gestures in $((SECONDS - start)) s; resident memory" \
    "${baseline:-?} KiB after 5 s, $final KiB at the end, peak $peak KiB:" \
    "growth $((final - ${baseline:-final})) KiB"
echo "replay: tests/soak/soak.sh PROGRAM CLOSE_REQUEST 0 $seed $done_gestures"
growth=$((final - ${baseline:-final}))
check_that "resident memory grew $growth KiB after the first 5 s: ${SOAK_GROWTH_KIB:-1024} at most" \
    test "$growth" -le "${SOAK_GROWTH_KIB:-1024}"
check_equal "the window still answers: a press held on slider 1 takes its handle to" 193 "$first"
close_program "$close_request"
check_equal "the program ends well when its window is closed" 0 "$CLOSED_STATUS"
finish
