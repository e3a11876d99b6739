#!/usr/bin/env bash
# The real program under a real Wayland compositor, with no X server anywhere: Weston's headless
# backend, drawing with pixman, its screen read back with weston-screenshooter (which --debug
# allows). No pointer can be injected there, so the picture is the check: the window shows its
# six sliders, each handle at the top.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
at_exit 'rm -rf "$runtime"'
unset DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=slider-example-test

daemon weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 --debug >"$runtime/weston.log" 2>&1
for _ in $(seq 100); do
    [[ -S $runtime/$WAYLAND_DISPLAY ]] && break
    sleep 0.1
done
[[ -S $runtime/$WAYLAND_DISPLAY ]] || { cat "$runtime/weston.log"; fail "Weston did not start"; finish; }

daemon "$program" >"$runtime/program.log" 2>&1
client=$DAEMON_PID
# Until the window shows, or 20 s.
shot=""
for _ in $(seq 40); do
    sleep 0.5
    rm -f "$runtime"/wayland-screenshot-*.png
    (cd "$runtime" && weston-screenshooter >/dev/null 2>&1)
    shot=$(ls "$runtime"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [[ -n $shot ]] && read -r left top < <(first_slider_corner "$shot") && [[ -n ${top:-} ]] && break
done
if [[ -z ${top:-} ]]; then
    fail "the window shows no slider handle: $(cat "$runtime/program.log")"
else
    check_equal "six sliders with their handles at the top" "0 0 0 0 0 0" \
        "$(handle_tops "$shot" "$left" "$top")"
    check_that "the program runs on Wayland" kill -0 "$client"
fi
finish
