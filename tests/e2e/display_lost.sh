#!/usr/bin/env bash
# A program loses its display while it runs: the X server killed gently or not, with the window
# idle, a press just held, or a handle travelling toward a held press, on each Qt Quick scene
# graph backend where the program draws with Qt Quick; and the Wayland compositor killed. Each
# time it must end by itself with one line saying the display was lost, and status 1.
# Usage: tests/e2e/display_lost.sh PROGRAM slider|mixer|panel
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/lost_display_ending.sh
source "$here/lost_display_ending.sh"
compositor=""
program=$1 kind=$2

# Each program's window, and a point on it below a handle that rests higher.
case $kind in
    slider) title='^Tarvello$' press=(50 200) backends=(widgets) ;;
    mixer) title='^Tarvello mixer$' press=(42 40) backends=(default software) ;;
    panel) title='^Mixer panel$' press=(45 300) backends=(default software) ;;
    *) echo "usage: $0 PROGRAM slider|mixer|panel" >&2 && exit 2 ;;
esac
if [[ $kind == mixer ]]; then
    # The mixer's strips: a sound server's sink, turned down so that a press travels up.
    prepare_sound_server
    null_sinks stage
    start_sound_server || { fail "the sound server starts"; finish; }
    set_sink stage 0.01
fi

# The environment for a backend: Qt Quick's own choice, on the GL that Mesa emulates, or its
# software renderer.
backend_environment() {
    case $1 in
        widgets) environment=(QT_QUICK_BACKEND=software) ;;
        software) environment=(QT_QUICK_BACKEND=software) ;;
        # As in the panel's test: LeakSanitizer cannot name what Mesa's GL keeps.
        default) environment=(-u QT_QUICK_BACKEND "$(without_leak_check)") ;;
    esac
}

for backend in "${backends[@]}"; do
    backend_environment "$backend"
    for state in idle:TERM idle:KILL pressed:KILL travelling:KILL travelling:TERM; do
        signal=${state#*:} state=${state%:*}
        what="X server killed with SIG$signal, $state, $backend"
        start_x_server || { fail "$what: no X server"; continue; }
        env "${environment[@]}" "$program" >"$SESSION_DIR/program.log" 2>&1 &
        PROGRAM_PID=$!
        if ! wait_for_window "$title" 40; then
            fail "$what: the window did not appear: $(cat "$SESSION_DIR/program.log")"
            stop_session
            continue
        fi
        sleep 0.3
        if [[ $state != idle ]]; then
            eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
            xdotool mousemove "$((X + press[0]))" "$((Y + press[1]))" mousedown 1
            # Past the hold-off: the handle is on its way.
            [[ $state == travelling ]] && sleep 0.5
        fi
        kill "-$signal" "$XVFB_PID"
        check_lost_display_ending "$what"
        stop_session
    done
done

# Weston on its X11 backend, in a private X server, the program its client with no X display of
# its own: a compositor with a seat, as every desktop's has. The window is up once the screen
# differs from the compositor's own, with the pointer parked outside Weston's window.
for signal in TERM KILL; do
    backend_environment "${backends[-1]}"
    what="Wayland compositor killed with SIG$signal, ${backends[-1]}"
    start_x_server || { fail "$what: no X server"; continue; }
    if ! start_weston_in_x lost-display; then
        fail "$what: Weston did not start"
        stop_session
        continue
    fi
    compositor=$COMPOSITOR
    sleep 1
    screenshot "$SESSION_DIR/compositor.png"
    env -u DISPLAY WAYLAND_DISPLAY=lost-display QT_QPA_PLATFORM=wayland "${environment[@]}" \
        "$program" >"$SESSION_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    shown=""
    for _ in $(seq 40); do
        sleep 0.5
        screenshot "$SESSION_DIR/now.png"
        [[ $(compare -metric AE "$SESSION_DIR/compositor.png" "$SESSION_DIR/now.png" null: 2>&1) != 0 ]] &&
            shown=yes && break
    done
    if [[ -z $shown ]]; then
        fail "$what: the window did not appear: $(cat "$SESSION_DIR/program.log")"
    else
        sleep 0.5
        kill "-$signal" "$compositor"
        check_lost_display_ending "$what"
    fi
    wait "$compositor" 2>/dev/null
    compositor=""
    stop_session
done
finish
