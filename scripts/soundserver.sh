# shellcheck shell=bash
# Helpers to run the real sound server headless, for the mixer's tests: PipeWire, WirePlumber
# and pipewire-pulse in a fresh runtime folder of their own, with no hardware and no session
# bus, and null sinks standing in for outputs. Source this file; call prepare_sound_server,
# null_sinks, start_sound_server; stop_sound_server ends them, at the script's exit too.
# shellcheck source=scripts/daemons.sh
source "$(dirname "${BASH_SOURCE[0]}")/daemons.sh"

SOUND_DIR=""
SOUND_PIDS=()

# A folder of their own for the three daemons, exporting what a client needs to find them;
# then null_sinks, then start_sound_server, which waits until the PulseAudio interface answers.
prepare_sound_server() {
    SOUND_DIR=$(mktemp -d)
    at_exit stop_sound_server
    mkdir -m 700 "$SOUND_DIR/runtime"
    export XDG_RUNTIME_DIR="$SOUND_DIR/runtime"
    # WirePlumber restores the volumes it saw: every run starts with none.
    export XDG_CONFIG_HOME="$SOUND_DIR/config" XDG_STATE_HOME="$SOUND_DIR/state"
    export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR" PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    # Made here, before anyone races for it: pactl, asking whether the server is up yet, makes
    # it too, and pipewire-pulse gives up when the folder appears between its look and its
    # mkdir (seen about once in twenty-five starts).
    mkdir -m 700 "$PULSE_RUNTIME_PATH"
    # No session bus, and none to start: the daemons would otherwise try to launch one.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset PULSE_SERVER
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
    # No hardware, no session bus: the monitors and the portal that would need them are off.
    cat >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/51-headless.lua" <<'LUA'
alsa_monitor.enabled = false
alsa_monitor.properties["alsa.reserve"] = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
LUA
    echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/51-headless.lua"
}

# The safe output's script for WirePlumber, as its package installs it, in the session
# manager's own folders; before start_sound_server.
safe_output_script() {
    local from
    from="$(dirname "${BASH_SOURCE[0]}")/../safe-output/wireplumber"
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/scripts" "$XDG_CONFIG_HOME/wireplumber/policy.lua.d"
    cp "$from/tarvello-safe-output.lua" "$XDG_CONFIG_HOME/wireplumber/scripts/"
    cp "$from/90-tarvello-safe-output.lua" "$XDG_CONFIG_HOME/wireplumber/policy.lua.d/"
}

# Starts what prepare_sound_server laid out.
start_sound_server() {
    pipewire >"$SOUND_DIR/pipewire.log" 2>&1 &
    SOUND_PIDS+=($!)
    wait_for_socket "$XDG_RUNTIME_DIR/pipewire-0" || return 1
    wireplumber >"$SOUND_DIR/wireplumber.log" 2>&1 &
    SOUND_PIDS+=($!)
    start_pulse_interface
}

wait_for_socket() {
    local _
    for _ in $(seq 200); do
        [[ -S $1 ]] && return 0
        sleep 0.025
    done
    echo "no socket $1" >&2
    return 1
}

# pipewire-pulse alone, as when it is restarted; its PID last in SOUND_PIDS.
start_pulse_interface() {
    pipewire-pulse >>"$SOUND_DIR/pipewire-pulse.log" 2>&1 &
    SOUND_PIDS+=($!)
    local _
    for _ in $(seq 400); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.025
    done
    echo "the sound server's PulseAudio interface did not answer" >&2
    return 1
}

# Stops pipewire-pulse alone and waits until it is gone.
stop_pulse_interface() {
    end_daemon "${SOUND_PIDS[-1]}"
    unset 'SOUND_PIDS[-1]'
}

# Null sinks NAME... standing in for outputs, made by PipeWire itself so that they outlive a
# restart of pipewire-pulse, each with a monitor that carries the signal after its volume.
# Call before start_sound_server.
null_sinks() {
    local name
    mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
    {
        echo 'context.objects = ['
        for name in "$@"; do
            echo "  { factory = adapter args = { factory.name = support.null-audio-sink"
            echo "    node.name = \"$name\" node.description = \"$name\" media.class = Audio/Sink"
            echo "    audio.position = [ FL FR ] monitor.channel-volumes = true object.linger = true } }"
        done
        echo ']'
    } >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/50-null-sinks.conf"
}

# Waits until the sink NAME is there, then sets its volume to LINEAR amplitude (1 = 0 dB).
set_sink() {
    local _
    for _ in $(seq 200); do
        pactl get-sink-volume "$1" >/dev/null 2>&1 && break
        sleep 0.025
    done
    pactl set-sink-volume "$1" "$2"
}

# A sink's volume in dB, as pactl reports its first channel.
sink_db() {
    pactl get-sink-volume "$1" | awk -F' / ' 'NR == 1 { sub(/ dB.*/, "", $3); print $3 }'
}

# A record of what COMMAND... prints, asked again and again: "MS OUTPUT" each time it changes,
# MS the wall clock in milliseconds, until the recorder is ended.
record_changes() {
    local last="" now
    while :; do
        now=$("$@")
        [[ $now != "$last" ]] && echo "$(date +%s%3N) $now"
        last=$now
    done
}

# Stops the daemons in reverse order, each by its PID, and removes their folder.
stop_sound_server() {
    stop_daemons
    [[ -n $SOUND_DIR ]] && rm -rf "$SOUND_DIR"
    SOUND_DIR=""
}

# Stops the daemons and starts them again in the same folder, with the state they saved, as
# when the server restarts.
restart_sound_server() {
    stop_daemons
    start_sound_server
}

stop_daemons() {
    local index
    for ((index = ${#SOUND_PIDS[@]} - 1; index >= 0; index--)); do
        end_daemon "${SOUND_PIDS[index]}"
    done
    SOUND_PIDS=()
}
