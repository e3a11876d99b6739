# shellcheck shell=bash
# Helpers to run a real Ardour session headless as a network mixer, for the mixer's tests:
# ardour7-lua on the dummy audio backend, whose inputs carry a DC signal at -6 dBFS, with no
# sound hardware and no display, in a home and runtime folder of its own, its OSC surface on
# at a port of the test's choosing. Source this file; call prepare_ardour, start_ardour, and
# stop_ardour when done; forget_ardour, at the script's exit too, also removes the session.
# shellcheck source=scripts/daemons.sh
source "$(dirname "${BASH_SOURCE[0]}")/daemons.sh"

ARDOUR_DIR=""
ARDOUR_PID=""
ARDOUR_PORT=""

# Lays out a session of one track for each gain in dB given, each on an input of its own, so
# that with input monitoring each track's meter shows its gain applied to -6.02 dBFS; the OSC
# surface switched on, replying to each sender's own port, at a free port of loopback
# (ARDOUR_PORT). Monitoring is the test's to ask for: set here, it is not saved.
prepare_ardour() {
    ARDOUR_DIR=$(mktemp -d)
    at_exit forget_ardour
    mkdir -p "$ARDOUR_DIR/home/.config/ardour7" "$ARDOUR_DIR/cache"
    mkdir -m 700 "$ARDOUR_DIR/runtime"
    ARDOUR_PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    local gains
    gains=$(printf '%s, ' "$@")
    cat >"$ARDOUR_DIR/create.lua" <<LUA
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("DC -6dBFS (+.5)")
local session = create_session("$ARDOUR_DIR/session", "desk", 48000)
assert(session, "no session")
local gains = { ${gains%, } }
local tracks = session:new_audio_track(1, 1, nil, #gains, "Track",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local index = 0
for track in tracks:iter() do
    index = index + 1
    track:gain_control():set_value(ARDOUR.DSP.dB_to_coefficient(gains[index]),
        PBD.GroupControlDisposition.NoGroup)
    -- Connected here, so that the session file carries the connection: left to Ardour's
    -- auto-connection at each load, a loaded machine sometimes leaves an input unconnected
    -- and its meter silent.
    assert(track:input():audio(0):connect("system:capture_" .. index) == 0, "no input")
end
session:save_state("", false, false, false, false, false)
close_session()
quit()
LUA
    # What counts is the file the script saved, not Ardour's status: now and then Ardour crashes
    # as it tears the session down once it is saved. The file that creating the session wrote
    # first has no tracks, so no connections, and fails the check below.
    local file="$ARDOUR_DIR/session/desk.ardour"
    ardour_run "$ARDOUR_DIR/create.lua" >"$ARDOUR_DIR/create.log" 2>&1
    [[ -f $file && $(grep -c 'Connection other="system:capture_' "$file") == "$#" ]] || {
        echo "Ardour did not save a session of $# tracks, each on an input" >&2
        cat "$ARDOUR_DIR/create.log" >&2
        return 1
    }
    # The session's entry switches the surface on, whatever the user's settings say.
    sed -i 's|<Protocol name="Open Sound Control (OSC)" active="0"/>|<Protocol name="Open Sound Control (OSC)" active="1" address-only="0"/>|' \
        "$file"
    grep -q 'Open Sound Control (OSC)" active="1"' "$file" || {
        echo "the session has no OSC entry to switch on" >&2
        return 1
    }
    # It stays loaded until the stop file appears: neither signals nor /quit end it cleanly.
    # Periods of 1024 samples: a loaded machine keeps up with its cycles.
    cat >"$ARDOUR_DIR/run.lua" <<LUA
ARDOUR.config():set_osc_port($ARDOUR_PORT)
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("DC -6dBFS (+.5)")
backend:set_buffer_size(1024)
assert(load_session("$ARDOUR_DIR/session", "desk"), "the session did not load")
while true do
    local stop = io.open("$ARDOUR_DIR/stop", "r")
    if stop then stop:close() break end
    ARDOUR.LuaAPI.usleep(50000)
end
close_session()
quit()
LUA
}

ardour_run() {
    HOME="$ARDOUR_DIR/home" XDG_RUNTIME_DIR="$ARDOUR_DIR/runtime" \
        XDG_CACHE_HOME="$ARDOUR_DIR/cache" XDG_CONFIG_HOME="$ARDOUR_DIR/home/.config" \
        DISPLAY="" WAYLAND_DISPLAY="" timeout 300 ardour7-lua "$@"
}

# Loads the session and waits until its surface listens, at ARDOUR_PORT: Ardour takes the next
# port silently if that one is taken, which fails here.
start_ardour() {
    rm -f "$ARDOUR_DIR/stop"
    local url="$ARDOUR_DIR/home/.config/ardour7/osc_url"
    : >"$url"
    ardour_run "$ARDOUR_DIR/run.lua" >>"$ARDOUR_DIR/ardour.log" 2>&1 &
    ARDOUR_PID=$!
    local _
    for _ in $(seq 300); do
        if [[ -s $url ]]; then
            [[ $(<"$url") == *":$ARDOUR_PORT/"* ]] && return 0
            echo "Ardour listens at $(<"$url"), not at port $ARDOUR_PORT" >&2
            return 1
        fi
        kill -0 "$ARDOUR_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Ardour's OSC surface did not come up" >&2
    tail -20 "$ARDOUR_DIR/ardour.log" >&2
    return 1
}

# Closes the session and waits for Ardour to end; a kill if it has not within 20 s.
stop_ardour() {
    [[ -n $ARDOUR_PID ]] || return 0
    touch "$ARDOUR_DIR/stop"
    local _
    for _ in $(seq 200); do
        kill -0 "$ARDOUR_PID" 2>/dev/null || break
        sleep 0.1
    done
    end_daemon "$ARDOUR_PID"
    ARDOUR_PID=""
}

forget_ardour() {
    stop_ardour
    [[ -n $ARDOUR_DIR ]] && rm -rf "$ARDOUR_DIR"
    ARDOUR_DIR=""
}
