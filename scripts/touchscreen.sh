# shellcheck shell=bash
# A real touch screen for the tests: Xorg with the dummy video driver and the X server's own
# test input driver, inputtest, as a touch device; the client touch_screen speaks the driver's
# protocol, so that the server's clients get touch events as from any touch screen. Source this
# file; start_touch_screen WIDTH HEIGHT TOUCH_SCREEN_PROGRAM starts it, and finger sends it a
# line of touch_screen's commands. Xorg ends with the script.
# shellcheck source=scripts/daemons.sh
source "$(dirname "${BASH_SOURCE[0]}")/daemons.sh"

TOUCH_DIR=""
TOUCH_IN=""

# Starts the X server on a screen WIDTH by HEIGHT with a touch screen across it, points DISPLAY
# at it, and connects TOUCH_SCREEN_PROGRAM to its touch screen.
start_touch_screen() {
    local width=$1 height=$2 program=$3 _
    TOUCH_DIR=$(mktemp -d)
    at_exit 'rm -rf "$TOUCH_DIR"'
    # A mode of the screen's size for the dummy driver, with a 60 Hz refresh.
    local clock
    clock=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.2f", (w + 192) * (h + 20) * 60 / 1e6 }')
    cat >"$TOUCH_DIR/xorg.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "off"
    Option "AutoAddGPU" "off"
    Option "DontVTSwitch" "on"
EndSection
Section "Device"
    Identifier "screen card"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "panel"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "panel" $clock $width $((width + 24)) $((width + 96)) $((width + 192)) $height $((height + 3)) $((height + 13)) $((height + 20)) -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "screen card"
    Monitor "panel"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "panel"
        Virtual $width $height
    EndSubSection
EndSection
Section "InputDevice"
    Identifier "touch screen"
    Driver "inputtest"
    Option "DeviceType" "Touch"
    Option "TouchCount" "5"
    Option "SocketPath" "$TOUCH_DIR/touch.sock"
EndSection
Section "ServerLayout"
    Identifier "panel"
    Screen "screen"
    InputDevice "touch screen"
EndSection
CONF
    # A display number of its own: Xorg writes the one it took.
    daemon Xorg -displayfd 3 -config "$TOUCH_DIR/xorg.conf" -configdir "$TOUCH_DIR" -noreset \
        -nolisten tcp -novtswitch -sharevts -logfile "$TOUCH_DIR/xorg.log" \
        3>"$TOUCH_DIR/display" >"$TOUCH_DIR/xorg.out" 2>&1
    for _ in $(seq 200); do
        [[ -s $TOUCH_DIR/display && -S $TOUCH_DIR/touch.sock ]] && break
        sleep 0.05
    done
    [[ -s $TOUCH_DIR/display ]] || { cat "$TOUCH_DIR/xorg.out" >&2; return 1; }
    DISPLAY=":$(cat "$TOUCH_DIR/display")"
    export DISPLAY
    mkfifo "$TOUCH_DIR/in"
    : >"$TOUCH_DIR/ready"
    daemon bash -c "exec \"\$0\" \"\$1\" \"\$2\" \"\$3\" <\"\$4\" >\"\$5\"" "$program" \
        "$TOUCH_DIR/touch.sock" "$width" "$height" "$TOUCH_DIR/in" "$TOUCH_DIR/ready"
    exec {TOUCH_IN}>"$TOUCH_DIR/in"
    for _ in $(seq 100); do
        [[ -s $TOUCH_DIR/ready ]] && return 0
        sleep 0.05
    done
    echo "the touch screen's driver did not take its client" >&2
    return 1
}

# One of touch_screen's commands: down|move|up FINGER X Y.
finger() { echo "$*" >&"$TOUCH_IN"; }
