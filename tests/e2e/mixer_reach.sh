#!/usr/bin/env bash
# The mixer on a wall tablet's 800x480 screen with 15 sinks: full screen fills it exactly and
# stays up, under X with no window manager and under Weston; strips beyond the edge show that
# they are there and are reached by a swipe on the names, by the bar under them and by Tab,
# each found on the screen over AT-SPI; a press held on a strip brought into view moves its
# sink, and a swipe moves no level. A kiosk fills the screen too, and a close request leaves it
# up; a signal ends it, and so does another client's destroying its window, with status 1.
# Usage: tests/e2e/mixer_reach.sh MIXER CLOSE_REQUEST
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

sinks=()
for n in $(seq -w 1 15); do sinks+=("s$n"); done
prepare_sound_server
null_sinks "${sinks[@]}"
start_sound_server || { fail "the sound server starts"; finish; }
for sink in "${sinks[@]}"; do set_sink "$sink" 0.1; done  # -20 dB
X_SCREEN_SIZE=800x480 start_x_server || exit 1
start_accessibility_bus || { fail "the session bus starts"; finish; }

# Debian's interpreter, for Debian's pyatspi.
slider() { /usr/bin/python3 "$here/mixer_slider.py" "$1"; }
# Whether the slider NAME lies whole on the screen.
on_screen() {
    local x y width height _
    read -r x y width height _ < <(slider "$1")
    [[ $x != none ]] && ((x >= 0 && y >= 0 && x + width <= 800 && y + height <= 480))
}
off_screen() { ! on_screen "$1"; }
focused() { [[ $(slider "$1") == *focused ]]; }
# The bar under the strips, drawn across the bottom of the screen: its track at the right end.
bar_shown() { [[ $(convert "$1" -crop "60x10+728+440" +repage txt:- | grep -ciE '#24272E|#4A505C') -gt 300 ]]; }
# Every sink's level but the one named.
levels_but() {
    local sink
    for sink in "${sinks[@]}"; do [[ $sink == "$1" ]] || sink_db "$sink"; done | sort -u | xargs
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_mixer "$SESSION_DIR/program.log" --fullscreen || {
    fail "the window appears"; finish; }
whole_screen() { eval "$(xdotool getwindowgeometry --shell "$WINDOW")"; [[ "$X $Y $WIDTH $HEIGHT" == "0 0 800 480" ]]; }
check_that "full screen is the whole screen, with no window manager" wait_for 5 whole_screen
sleep 5
check_that "and it is still up 5 s later" kill -0 "$PROGRAM_PID"
check_that "and still the whole screen" whole_screen
check_that "the first strip is in view" wait_for 10 on_screen s01
check_that "the 15th is not" off_screen s15
screenshot "$SESSION_DIR/start.png"
check_that "a bar under the strips shows there are more" bar_shown "$SESSION_DIR/start.png"

# Swipes on the names, right to left, each shorter than the row beyond the edge, so that two
# reach its end whatever the flick adds: the row moves, no level does.
for _ in 1 2; do
    xdotool mousemove 700 60 mousedown 1
    for x in $(seq 690 -20 50); do xdotool mousemove "$x" 60; sleep 0.01; done
    xdotool mouseup 1
    sleep 0.5
done
check_that "swipes on the names bring the 15th strip into view" wait_for 5 on_screen s15
check_equal "and moves no level" "-20.00" "$(levels_but none)"

# A press held at the top of the 15th fader raises its sink, and only its sink.
read -r x y width _ < <(slider s15)
xdotool mousemove "$((x + width / 2))" "$((y + 4))" mousedown 1
louder() { awk -v l="$(sink_db s15)" 'BEGIN { exit !(l > -15) }'; }
check_that "a press held on it raises its sink" wait_for 10 louder
xdotool mouseup 1
check_equal "and no other" "-20.00" "$(levels_but s15)"

# A press at the bar's left end brings back the first strips.
xdotool mousemove 16 452 click 1
check_that "the bar brings back the first strip" wait_for 5 on_screen s01
check_that "and takes the 15th out of view" off_screen s15

# Tab from strip to strip: the 15th, once it has the focus, is in view.
xdotool key --window "$WINDOW" Tab
check_that "Tab gives the first fader the focus" wait_for 5 focused s01
for _ in $(seq 14); do xdotool key --window "$WINDOW" Tab; sleep 0.05; done
check_that "Tab by Tab the 15th has it" wait_for 5 focused s15
check_that "and it is in view" on_screen s15
xdotool key --window "$WINDOW" Tab
check_that "one more goes round to the first, in view again" wait_for 5 focused s01
check_that "where it is" on_screen s01
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
PROGRAM_PID=""

start_mixer "$SESSION_DIR/kiosk.log" --kiosk || fail "the kiosk's window appears"
check_that "a kiosk is the whole screen" wait_for 5 whole_screen
"$close_request" "$WINDOW"
sleep 2
check_that "and a close request leaves it up" kill -0 "$PROGRAM_PID"
kill -TERM "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
check_equal "a signal ends it" 143 "$?"
PROGRAM_PID=""

# Another X client that destroys the kiosk's window ends it, for its unit to start it again,
# rather than leaving the screen black with the program running.
start_mixer "$SESSION_DIR/destroyed.log" --kiosk || fail "the kiosk's window appears again"
xdotool windowclose "$WINDOW"
ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }
check_that "its window destroyed by another client, the kiosk ends within 5 s" wait_for 5 ended
wait "$PROGRAM_PID" 2>/dev/null
check_equal "with status 1" 1 "$?"
check_equal "and one line" "tarvello-mixer: the window was destroyed by another X client: ending so that it can be started again" \
    "$(cat "$SESSION_DIR/destroyed.log")"
PROGRAM_PID=""

# Weston's X11 backend at 800x480: a surface never larger than the screen, whatever the
# strips, so the compositor never ends it.
xdotool mousemove 1 1
start_weston_in_x mixer-reach 800 480 || { fail "Weston starts"; finish; }
WAYLAND_DISPLAY=mixer-reach QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software \
    "$mixer" --fullscreen >"$SESSION_DIR/wayland.log" 2>&1 &
PROGRAM_PID=$!
sleep 5
check_that "under Weston, full screen, it is still up 5 s later" kill -0 "$PROGRAM_PID"
check_none "and the compositor found no fault with it" "$(grep -i 'error\|larger' "$SESSION_DIR/wayland.log")"
screenshot "$SESSION_DIR/weston.png"
check_that "and it fills the screen to the bar at its bottom right" bar_shown "$SESSION_DIR/weston.png"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
PROGRAM_PID=""
finish
