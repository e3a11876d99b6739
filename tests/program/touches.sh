#!/usr/bin/env bash
# A short whole run of the real program under strace: it may open files only to read them,
# bind and listen on no socket, and connect only to the display server and the desktop's
# session bus. Prints every access outside that, and fails on it.
# Usage: tests/program/touches.sh PROGRAM
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
program=$1

start_x_server || exit 1
trace=$SESSION_DIR/trace
strace -f -qq -e trace=open,openat,creat,bind,listen,connect,socket -o "$trace" "$program" \
    >"$SESSION_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
wait_for_window '^Tarvello$' 30 || { echo "FAIL the window did not appear"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xdotool mousemove "$((X + 50))" "$((Y + 200))" mousedown 1 sleep 0.3 mouseup 1
xdotool mousemove "$((X + 120))" "$((Y + 12))" click 1
sleep 0.3
# strace lives as long as the program it traces: end the program, then strace ends.
pkill -TERM -P "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
PROGRAM_PID=""
[[ -n ${KEEP_TRACE:-} ]] && cp "$trace" "$KEEP_TRACE"

display_socket="/tmp/.X11-unix/X${DISPLAY#:}"

# Opening for writing: O_WRONLY, O_RDWR or O_CREAT, or creat(). Failed attempts count too:
# the program must not even try. /dev/null is nobody's file.
check_none "opens no file for writing" "$(grep -E '(open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT)|creat\(' "$trace" |
    grep -v '"/dev/null"')"
check_none "binds and listens on no socket" "$(grep -E '^[0-9]+ +(bind|listen)\(' "$trace")"
# Connections: the X server, on its socket (abstract or not); the session bus, which Qt's
# desktop integration looks for and finds here only if one runs. Where none runs, D-Bus tries
# to start one with dbus-launch, in a child that opens /dev/null; that is Qt's, not ours.
# Nothing goes over the network.
check_none "connects to nothing but the display and the session bus" "$(grep -E '^[0-9]+ +connect\(' "$trace" |
    grep -vF "$display_socket" | grep -vE 'sun_path=@?"(/run/user/[0-9]+/bus|/tmp/dbus-[^"]*)"')"
check_none "opens no network socket" "$(grep -E 'socket\(AF_INET6?,' "$trace")"

echo "seen: $(grep -cE '(open|openat)\(' "$trace") files opened for reading," \
    "connections: $(grep -E '^[0-9]+ +connect\(' "$trace" | grep -oE 'sun_path=@?"[^"]*"' | sort -u | tr '\n' ' ')"
finish
