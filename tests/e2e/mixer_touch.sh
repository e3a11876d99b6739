#!/usr/bin/env bash
# The mixer as a wall panel is used: under cage, the Wayland kiosk compositor, on an X server
# with a real touch screen (the X server's own test input driver), 800x480, --kiosk, 15 sinks
# of a real sound server. The window fills the screen; a finger held at the top of strip 3
# raises that sink only after the hold-off and never faster than the profile, by the server's
# own record of its volume; a second finger on strip 5, down meanwhile, lowers that sink while
# the first still rises; a swipe on the names brings strip 15 into view, where a finger raises
# it. No other sink moves.
# Usage: tests/e2e/mixer_touch.sh MIXER TOUCH_SCREEN
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/touchscreen.sh
source "$here/../../scripts/touchscreen.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/mixer_window.sh
source "$here/mixer_window.sh"
mixer=$1 touch_screen=$2 close_request=$3
if [[ $(id -u) -ne 0 ]]; then
    # Xorg takes a settings file from outside its own folders only from root.
    echo "skipped: the touch screen's X server needs root"
    exit 77
fi

sinks=()
for n in $(seq -w 1 15); do sinks+=("s$n"); done
prepare_sound_server
null_sinks "${sinks[@]}"
start_sound_server || { fail "the sound server starts"; finish; }
for sink in "${sinks[@]}"; do set_sink "$sink" 0.1; done  # -20 dB
start_touch_screen 800 480 "$touch_screen" || { fail "Xorg starts with a touch screen"; finish; }

# cage runs as no root: the panel is the user nobody's, with a runtime folder of its own,
# reaching the sound server's socket through folders it may pass.
panel=$(mktemp -d)
at_exit 'rm -rf "$panel"'
as_panel=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chown 65534:65534 "$panel"
chmod 700 "$panel"
chmod 711 "$SOUND_DIR" "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/pulse"
# Nor may it reach the build, where it lies in a folder of root's or of a user's own (0700
# in Debian): the mixer is run from a copy of what it loads from there, its fader's libraries
# and QML module.
build=$(cd "$(dirname "$mixer")/.." && pwd)
reach=$(mktemp -d)
at_exit 'rm -rf "$reach"'
chmod 755 "$reach"
mkdir -p "$reach/bin" "$reach/lib"
cp "$mixer" "$close_request" "$reach/bin/"
cp -r "$build/qml" "$reach/qml"
# Every library of the build's that the program or a plugin of its QML loads.
while read -r library; do
    cp -L "$library" "$reach/lib/"
done < <(for each in "$mixer" $(find "$build/qml" -name '*.so'); do ldd "$each"; done |
    awk -v build="$build/" 'index($3, build) == 1 { print $3 }' | sort -u)
chmod -R a+rX "$reach"
mixer=$reach/bin/$(basename "$mixer")
# cage ends cleanly after its one client, but fails an assertion when it is signalled itself.
end_panel() {
    local _
    pkill -TERM -P "$cage_pid"
    for _ in $(seq 50); do running "$cage_pid" || break; sleep 0.1; done
    end_daemon "$cage_pid"
}
"${as_panel[@]}" env -i PATH="$PATH" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$panel" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 QT_QPA_PLATFORM=xcb \
    QT_QUICK_BACKEND=software PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native" \
    LD_LIBRARY_PATH="$reach/lib" QML_IMPORT_PATH="$reach/qml" \
    cage -- "$mixer" --kiosk >"$panel.log" 2>&1 &
cage_pid=$!
at_exit 'end_panel; rm -f "$panel.log"'
# cage's output is its X window, 1024x768 as it opens: the screen's size, at its corner.
output=""
for _ in $(seq 100); do
    output=$(xwininfo -root -children | awk '/^ +0x/ { print $1; exit }')
    [[ -n $output ]] && break
    sleep 0.1
done
[[ -n $output ]] || { cat "$panel.log"; fail "cage shows its output"; finish; }
xdotool windowmove "$output" 0 0 windowsize "$output" 800 480

X=0 Y=0
# The bar under the strips, drawn across the bottom of the screen: its track at the right end.
bar_shown() { [[ $(convert "$1" -crop "60x10+728+440" +repage txt:- | grep -ciE '#24272E|#4A505C') -gt 300 ]]; }
filled() { import -window root "$panel/full.png" 2>/dev/null && bar_shown "$panel/full.png"; }
check_that "the kiosk fills the screen, to the bar at its bottom right" wait_for 20 filled
import -window root "$panel/start.png"
read -r top bottom < <(fader_rows "$panel/start.png" 3)
TRAVEL=$((bottom - top + 1 - 24))
check_equal "every strip at the server's -20 dB" "$(depth_of -20)" \
    "$(($(handle_top "$panel/start.png" 3) - top))"

# The server's record of sinks 3 and 5: a line "MS LEVEL3 LEVEL5" each time either changes.
three_and_five() { echo "$(sink_db s03) $(sink_db s05)"; }
record_changes three_and_five >"$panel/levels" &
recorder=$!
at_exit 'end_daemon "$recorder"'
sleep 0.5

# Finger 1 at the top of strip 3; then finger 2 at the bottom of strip 5, while 1 holds.
pressed=$(now_ms)
finger down 1 "$(column 3)" "$((top + 4))"
sleep 0.5
finger down 2 "$(column 5)" "$((bottom - 4))"
sleep 1.5
finger up 1 "$(column 3)" "$((top + 4))"
finger up 2 "$(column 5)" "$((bottom - 4))"
released=$(now_ms)
sleep 0.5
end_daemon "$recorder"

first_rise=$(awk '$2 != "-20.00" { print $1; exit }' "$panel/levels")
check_that "a finger held at the top raises its sink" test -n "$first_rise"
check_that "only after the hold-off: $((first_rise - pressed)) ms after the press" \
    test "$((first_rise - pressed))" -ge 120
start_position=$(law level -20)
too_fast=$(while read -r at three _; do
    bound=$(law position "$(awk -v a="$start_position" -v b="$(most_travel "$((at - pressed))")" 'BEGIN { print a + b }')")
    awk -v l="$three" -v b="$bound" 'BEGIN { exit !(l > b + 0.1) }' && echo "$((at - pressed)) ms: $three > $bound"
done <"$panel/levels")
check_none "and never faster than the profile" "$too_fast"
lowered=$(awk -v end="$released" '$3 != "-20.00" && $1 < end { print $1; exit }' "$panel/levels")
check_that "a second finger lowers its sink while the first still holds" test -n "$lowered"
sleep 0.5
five=$(sink_db s05)
check_that "down to $five dB" bash -c "[[ $five == -inf ]] || awk -v l=$five 'BEGIN { exit !(l < -30) }'"
others() {
    local sink
    for sink in "${sinks[@]}"; do [[ $sink == s03 || $sink == s05 || $sink == s15 ]] || sink_db "$sink"; done |
        sort -u | xargs
}
check_equal "no other sink moved" "-20.00" "$(others)"

# Two swipes on the names, right to left, bring the last strips into view: the row stops
# there, its last strip at the right edge.
for _ in 1 2; do
    finger down 3 700 50
    for x in $(seq 680 -20 100); do finger move 3 "$x" 50; sleep 0.01; done
    finger up 3 100 50
        sleep 1
done
last_column=$((800 - 12 - 11 - 60 + 30))
finger down 4 "$last_column" "$((top + 4))"
louder() { awk -v l="$(sink_db s15)" 'BEGIN { exit !(l > -19) }'; }
check_that "a swipe brings strip 15 into view, where a finger raises it" wait_for 10 louder
finger up 4 "$last_column" "$((top + 4))"
check_equal "and the swipes moved no level" "-20.00" "$(others)"

# A close request, as a window manager's close button sends it, on cage's own X display,
# which only the panel's user may reach.
mixer_pid=$(pgrep -P "$cage_pid" -x "$(basename "$mixer")")
panel_env() { tr '\0' '\n' <"/proc/$mixer_pid/environ" | sed -n "s/^$1=//p"; }
on_panel=("${as_panel[@]}" env DISPLAY="$(panel_env DISPLAY)" XAUTHORITY="$(panel_env XAUTHORITY)")
panel_window=$("${on_panel[@]}" xdotool search --name '^Tarvello mixer$' | head -n 1)
check_that "the panel's window is found on cage's X display" test -n "$panel_window"
check_that "and it takes a close request" "${on_panel[@]}" "$reach/bin/close_request" "$panel_window"
sleep 2
check_that "which leaves the panel running" kill -0 "$mixer_pid"
finish
