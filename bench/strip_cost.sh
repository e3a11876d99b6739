#!/usr/bin/env bash
# The mixer's cost as its strips grow, beside pavucontrol-qt and pavucontrol on the same
# headless sound server, each program in turn round by round. For each COUNT of streams,
# spread over two null sinks (one mixes 128 at most): the CPU each program spends per 1000
# volume changes that another client makes for SECONDS and the server acknowledges, and its
# peak memory, over ROUNDS rounds (one past 64 streams); at the last COUNT, the time from its
# start to its settled picture, each start in an X server of its own. Prints
# "COUNT-NAME cpu-ms-per-1000-sets ... peak-rss-kb ..." and "settled-NAME stable-frame-ms ..."
# lines, as bench_process and bench_stable_frame print them.
# Usage: bench/strip_cost.sh BIN_DIR ROUNDS SECONDS COUNT...
# Call it with DISPLAY set to an X server for the storms' windows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
rounds=$2 seconds=$3
shift 3
counts=("$@")
# shellcheck source=scripts/soundserver.sh
source "$here/../scripts/soundserver.sh"
prepare_sound_server
null_sinks left right
start_sound_server >&2 || exit 0
export QT_QUICK_BACKEND=software
# The mixer with no settings of its own shows every sink and stream, as the peers do.
echo >"$SOUND_DIR/none.toml"
peers=(ours="$bin/tarvello-mixer --config $SOUND_DIR/none.toml"
    pavucontrol-qt="$(command -v pavucontrol-qt)")
there() { (($(pactl list short sink-inputs | wc -l) >= $1)); }
for count in "${counts[@]}"; do
    half=$(((count + 1) / 2))
    PULSE_SINK=left daemon "$bin/bench_streams" "$half" 100000 >/dev/null
    left=$DAEMON_PID
    PULSE_SINK=right daemon "$bin/bench_streams" $((count - half)) 100000 >/dev/null
    right=$DAEMON_PID
    for _ in $(seq 100); do
        there "$count" && break
        sleep 0.1
    done
    there "$count" || { echo "the streams did not come" >&2; exit 1; }
    # Past 64 streams, one round: pavucontrol-qt reads a meter stream for every stream, and
    # WirePlumber (0.4) links each, at a full core for minutes with 256, so that the server
    # then keeps new clients waiting past their time-out, the next program's and the storm's.
    at_count=$rounds
    ((count <= 64)) || at_count=1
    # The biggest panel takes its first seconds to list and lay out what it finds.
    "$bin/bench_process" storm "$at_count" 4 "$bin/bench_volume_storm $seconds" "${peers[@]}" |
        sed "s/^/$count-/"
    if ((count == counts[-1])); then
        # pavucontrol-qt last, for the same reason.
        "$bin/bench_stable_frame" "$at_count" "${peers[0]}" pavucontrol="$(command -v pavucontrol)" \
            "${peers[1]}" | sed "s/^/settled-/"
    fi
    end_daemon "$left"
    end_daemon "$right"
done
