#!/usr/bin/env bash
# The mixer's cost as its strips grow, beside pavucontrol-qt and pavucontrol on the same
# headless sound server, each program in turn round by round. For 16, 64 and 256 streams,
# spread over two null sinks (one mixes 128 at most): the CPU each program spends per 1000
# volume changes that another client makes and the server acknowledges, and its peak memory;
# at 256 streams, the time from its start to its settled picture, each start in an X server of
# its own. Prints "cost STREAMS NAME cpu-ms-per-1000-sets ... peak-rss-kb ..." and "settled
# NAME stable-frame-ms ..." lines, as bench_process and bench_stable_frame print them.
# Usage: bench/strip_cost.sh BIN_DIR ROUNDS SECONDS
# Call it with DISPLAY set to an X server for the storms' windows, 1280x800 at least.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
rounds=$2 seconds=$3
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
for count in 16 64 256; do
    half=$(((count + 1) / 2))
    PULSE_SINK=left "$bin/bench_streams" "$half" 100000 >/dev/null &
    left=$!
    PULSE_SINK=right "$bin/bench_streams" $((count - half)) 100000 >/dev/null &
    right=$!
    for _ in $(seq 100); do
        (($(pactl list short sink-inputs | wc -l) >= count)) && break
        sleep 0.1
    done
    # The biggest panel takes its first seconds to list and lay out what it finds.
    "$bin/bench_process" storm "$rounds" 4 "$bin/bench_volume_storm $seconds" "${peers[@]}" |
        sed "s/^/cost $count /"
    if ((count == 256)); then
        "$bin/bench_stable_frame" "$rounds" "${peers[0]}" pavucontrol="$(command -v pavucontrol)" |
            sed "s/^/settled /"
    fi
    end_daemon "$left"
    end_daemon "$right"
done
