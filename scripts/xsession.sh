# shellcheck shell=bash
# Helpers to run the real program in a private X server and look at it as a user would.
# Source this file; call start_session PROGRAM; stop_session ends it, at the script's exit too.
# shellcheck source=scripts/daemons.sh
source "$(dirname "${BASH_SOURCE[0]}")/daemons.sh"

SESSION_DIR=""
XVFB_PID=""
PROGRAM_PID=""
WINDOW=""

# Starts a private X server, its screen X_SCREEN_SIZE (1024x768 unless set), and points
# DISPLAY at it.
start_x_server() {
    SESSION_DIR=$(mktemp -d)
    at_exit stop_session
    # Xvfb picks a free display and writes its number, so sessions can run side by side.
    # -noreset keeps what clients set on the server, such as resources, after they leave.
    Xvfb -displayfd 3 -screen 0 "${X_SCREEN_SIZE:-1024x768}x24" -nolisten tcp -noreset 3>"$SESSION_DIR/display" \
        >"$SESSION_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local tries=0
    while [[ ! -s $SESSION_DIR/display ]]; do
        ((tries++ < 100)) || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.05
    done
    DISPLAY=":$(cat "$SESSION_DIR/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    # A session of its own, as a desktop login would give the programs.
    mkdir -m 700 "$SESSION_DIR/runtime"
    export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    # No session bus: none runs here, and where none runs libdbus, asked by Qt for one, keeps
    # 1 KiB that LeakSanitizer reports when the program ends.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
}

# A private session bus with an AT-SPI bus on it, for a test that reads the programs as
# assistive technology does; Qt programs then register with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
# After start_x_server, whose runtime folder it uses.
start_accessibility_bus() {
    local _
    daemon dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --nopidfile \
        >"$SESSION_DIR/bus.log" 2>&1
    for _ in $(seq 200); do
        [[ -S $XDG_RUNTIME_DIR/bus ]] && break
        sleep 0.025
    done
    [[ -S $XDG_RUNTIME_DIR/bus ]] || return 1
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    daemon /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SESSION_DIR/at-spi.log" 2>&1
}

start_session() {
    local program=$1
    start_x_server || return 1
    "$program" >"$SESSION_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    wait_for_window '^Tarvello$' 20 || { echo "the window did not appear" >&2; return 1; }
    # Give the first paint a moment before anyone looks.
    sleep 0.3
}

# Asks the program's window to close, as a window manager's close button does, with the
# close_request helper given, and sets CLOSED_STATUS to how the program then ended: its exit
# status, or "running" if it still runs 20 s later.
close_program() {
    "$1" "$WINDOW"
    CLOSED_STATUS=running
    local _
    for _ in $(seq 200); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then
        # Where it is stuck, for whoever reads the failure.
        command -v gdb >/dev/null && gdb -p "$PROGRAM_PID" -batch -ex "thread apply 1 2 bt 25" \
            2>/dev/null | grep -E '^(Thread|#)' | head -60
        return
    fi
    wait "$PROGRAM_PID"
    # shellcheck disable=SC2034 # the caller's to read
    CLOSED_STATUS=$?
    PROGRAM_PID=""
}

# Starts Weston on its X11 backend in the session's X server, its Wayland socket named SOCKET,
# its screen WIDTH by HEIGHT (1000 by 740 unless given), and sets COMPOSITOR to its PID; fails
# if the socket does not appear in 10 s. Weston's window is smaller than the X screen and the
# pointer starts outside it: Weston takes the pointer as its own only once it enters the
# window, which it cannot where it starts inside.
start_weston_in_x() {
    local socket=$1 width=${2:-1000} height=${3:-740} _
    xdotool mousemove 1020 764
    daemon weston --backend=x11-backend.so --use-pixman --socket="$socket" --width="$width" \
        --height="$height" --idle-time=0 >"$SESSION_DIR/weston.log" 2>&1
    # shellcheck disable=SC2034 # the caller's to read
    COMPOSITOR=$DAEMON_PID
    for _ in $(seq 100); do
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && return 0
        sleep 0.1
    done
    cat "$SESSION_DIR/weston.log" >&2
    return 1
}

# Sets WINDOW to the first visible window whose name matches PATTERN, waiting up to SECONDS
# for it. It asks again and again rather than once with --sync: a window that goes away while
# xdotool looks (Qt Quick's GL makes and drops one as it starts) ends that look with BadWindow.
wait_for_window() {
    local pattern=$1 seconds=$2 _
    for _ in $(seq "$((seconds * 4))"); do
        WINDOW=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [[ -n $WINDOW ]] && return 0
        sleep 0.25
    done
    return 1
}

# The environment entry that turns LeakSanitizer off and keeps the rest of ASAN_OPTIONS: for
# the few runs whose leaks at the exit it cannot name (where it is used says whose); nothing
# changes for a program built without AddressSanitizer.
without_leak_check() { echo "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; }

stop_session() {
    end_daemon "$PROGRAM_PID"
    end_daemon "$XVFB_PID"
    [[ -n $SESSION_DIR ]] && rm -rf "$SESSION_DIR"
    PROGRAM_PID="" XVFB_PID="" SESSION_DIR=""
}

# Writes a screenshot of the whole screen to the file named.
screenshot() { import -window root "$1"; }

# The top-left corner, on the screen, of the first slider: its handle's inside is the first
# yellow on the screen while it rests at the top, 21 pixels right of the slider's left edge
# and 1 below its top.
first_slider_corner() {
    convert "$1" txt:- | awk -F'[,: ]+' '/#FFFF00/ {
        if (!found || $2 < y || ($2 == y && $1 < x)) { x = $1; y = $2; found = 1 } }
        END { if (found) print x - 21, y - 1 }'
}

# The handle top of each of the six sliders in a screenshot, one line, given the first
# slider's corner: the first yellow row in a column inside the handle, less its outline.
handle_tops() {
    local shot=$1 left=$2 top=$3
    local slider tops=()
    for slider in 0 1 2 3 4 5; do
        local x=$((left + 75 * slider + 30))
        tops+=("$(convert "$shot" -crop "1x249+$x+$top" +repage txt:- | awk -F'[,: ]+' \
            '/#FFFF00/ { print $2 - 1; exit }')")
    done
    echo "${tops[*]}"
}
