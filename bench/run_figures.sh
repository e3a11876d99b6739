#!/usr/bin/env bash
# Measures every figure with the programs in BIN_DIR, each beside its baseline in the same
# run, and prints the results as a Markdown table. With --quick every program runs once with
# the least work, so that they keep building and running; no goal is then held against them.
# Usage: bench/run_figures.sh BIN_DIR [--quick]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
quick=${2:-}
# shellcheck source=scripts/xsession.sh
source "$here/../scripts/xsession.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../scripts/soundserver.sh"
# shellcheck source=scripts/ardour.sh
source "$here/../scripts/ardour.sh"
start_x_server

if [[ $quick == --quick ]]; then
    runs=1 rounds=1 seconds=1 intervals=20 presses=20 travel=1 appearing=8 heard=2 loaded=3
    swiped=5 kills=1 leak_settings=10
    peer_rounds=1 strip_counts=(16)
    # The quick run shares its machine with the tests: it loads no core.
    busy=0
    micro=(--benchmark_min_time=0)
else
    # Repetitions in turn, ours beside the baselines, so that the machine's moods fall on all
    # alike; the medians are compared, and each figure's spread shows how far its noise goes.
    runs=30 rounds=7 seconds=10 intervals=2000 presses=1000 travel=10 appearing=256 heard=400
    loaded=60 busy=$(nproc) peer_rounds=5 strip_counts=(16 64 256) swiped=300 kills=10 leak_settings=200
    micro=(--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true)
fi

say() { echo "bench: $*" >&2; }
# Runs COMMAND with its error output set aside, and says the end of it when the command fails,
# so that a row left empty in the table has its reason told.
told() {
    local log status=0
    log=$(mktemp)
    "$@" 2>"$log" || status=$?
    ((status == 0)) || say "$(basename "$1") failed ($status): $(tail -n 3 "$log" | tr '\n' ' ')"
    rm -f "$log"
    return "$status"
}
say "first frame and peak memory, $runs starts of each program in turn"
first=$("$bin/bench_process" first-frame "$runs" ours="$bin/bench_first_frame" \
    bare="$bin/baseline_bare_window" plain="$bin/baseline_plain_window")
say "CPU at rest, $rounds rounds of $seconds s for each program"
idle=$("$bin/bench_process" idle-cpu "$rounds" "$seconds" ours="$bin/SliderExample" \
    plain="$bin/baseline_plain_window_open" timer="$bin/baseline_bare_timer")
say "timer cadence, $intervals intervals"
cadence=$("$bin/bench_timer_cadence" "$intervals" 2>/dev/null)
bare_cadence=$("$bin/baseline_bare_timer" "$intervals" 2>/dev/null)
say "press to repainted handle, $presses presses"
press=$("$bin/bench_press_latency" "$presses" 2>/dev/null)
# The same presses where no X server takes the frames: what the window system adds shows.
press_offscreen=$(QT_QPA_PLATFORM=offscreen "$bin/bench_press_latency" "$presses" 2>/dev/null)
# The Qt Quick fader, on the software renderer.
export QT_QUICK_BACKEND=software
say "eight resting Qt Quick faders beside eight rectangles, $rounds rounds of $seconds s"
resting=$("$bin/bench_process" idle-cpu "$rounds" "$seconds" \
    faders="$bin/bench_fader_panel rest faders" rectangles="$bin/bench_fader_panel rest rectangles")
say "press to repainted frame of a Qt Quick fader, $presses presses"
quick_press=$(QT_QPA_PLATFORM=offscreen "$bin/bench_fader_panel" press "$presses" 2>/dev/null)
say "64 Qt Quick faders with eight travelling, $travel s"
quick_frames=$(QT_QPA_PLATFORM=offscreen "$bin/bench_fader_panel" travel "$travel" 2>/dev/null)
unset QT_QUICK_BACKEND
say "the mixer on a real sound server: $presses level sets; its window at rest with 64 streams, \
$rounds rounds of $seconds s; $appearing streams appearing at once; 64 and 256 strips, eight travelling, then 64 swiped, $travel s each; \
the guard against a client raising its sink 1000 times a second, $seconds s"
mixer=$(
    prepare_sound_server
    null_sinks bench
    start_sound_server >&2 || exit 0
    "$bin/bench_mixer_set" "$presses" 2>/dev/null
    "$bin/bench_streams" 64 $((rounds * (seconds + 2) + 10)) &
    streams=$!
    sleep 1
    QT_QUICK_BACKEND=software "$bin/bench_process" idle-cpu "$rounds" "$seconds" \
        mixer="$bin/bench_mixer_window rest"
    kill "$streams"
    wait "$streams" 2>/dev/null
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
        "$bin/bench_mixer_window" appear "$appearing" "$bin/bench_streams" 2>/dev/null
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
        "$bin/bench_mixer_window" travel "$travel" "$bin/bench_streams" 2>/dev/null
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
        "$bin/bench_mixer_window" travel "$travel" "$bin/bench_streams" 256 2>/dev/null |
        sed 's/^frames/frames256/'
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
        "$bin/bench_mixer_window" scroll "$travel" "$bin/bench_streams" 2>/dev/null | sed 's/^frames/scroll/'
    "$bin/bench_mixer_guard" "$bin/tarvello-mixer" bench "$seconds" 1000 2>/dev/null
    stop_sound_server
)
say "the mixer on network devices over OSC: $presses level sets, to the wire and to Ardour's \
feedback; 64 strips under 10,000 gains a second for $travel s; at rest, $rounds rounds of $seconds s"
osc=$(
    trap forget_ardour EXIT
    "$bin/bench_mixer_osc_set" wire "$presses" 2>/dev/null
    prepare_ardour -20 >&2 && start_ardour >&2 &&
        "$bin/bench_mixer_osc_set" ardour "$presses" "$ARDOUR_PORT" 2>/dev/null
    forget_ardour
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
        "$bin/bench_mixer_osc_window" flood "$travel" 10000 2>/dev/null
    # 64 strips take their first seconds to settle: the window maps, its device answers.
    QT_QUICK_BACKEND=software "$bin/bench_process" idle-cpu "$rounds" "$seconds" --settle=4 \
        network="$bin/bench_mixer_osc_window rest"
)
say "the rise as it is heard: $heard presses held 400 ms on a sink at quantum 256; 16 playing \
strips metered, the mixer beside pavucontrol-qt, $rounds rounds of $seconds s"
sound=$(
    # A session of its own: its own steps at the exit, and a screen wide enough for 16 strips.
    EXIT_STEPS=()
    trap run_exit_steps EXIT
    X_SCREEN_SIZE=1920x1080 start_x_server >&2
    prepare_sound_server
    null_sinks stage
    start_sound_server >&2 || exit 0
    pw-metadata -n settings 0 clock.force-quantum 256 >/dev/null
    # A steady level, whose every sample reads as the gain it came through.
    "$bin/bench_streams" 1 $((heard + 30)) --dc >/dev/null &
    at_exit end_daemon $!
    sleep 0.5
    stdbuf -o0 pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 \
        --format f32 --rate 48000 --channels 1 - 2>/dev/null |
        QT_QUICK_BACKEND=software told "$bin/bench_heard_rise" "$bin/tarvello-mixer" stage "$heard"
    pw-metadata -n settings 0 clock.force-quantum 0 >/dev/null
    for n in $(seq 16); do printf '[[channel]]\nstream = "stream %d"\n' "$n"; done >"$SESSION_DIR/meters.toml"
    "$bin/bench_streams" 16 $((2 * rounds * (seconds + 2) + 10)) --play &
    at_exit end_daemon $!
    sleep 1
    QT_QUICK_BACKEND=software "$bin/bench_process" idle-cpu "$rounds" "$seconds" --settle=2 \
        meters="$bin/tarvello-mixer --config $SESSION_DIR/meters.toml" \
        pavucontrol="$(command -v pavucontrol-qt)"
)
say "the cost of many strips beside pavucontrol-qt: CPU per 1000 volume changes that another \
client makes and peak memory at ${strip_counts[*]} streams, $peer_rounds rounds of $seconds s; \
start to a settled picture at ${strip_counts[-1]} streams beside pavucontrol"
strips=$(
    EXIT_STEPS=()
    trap run_exit_steps EXIT
    X_SCREEN_SIZE=1280x800 start_x_server >&2
    "$here/strip_cost.sh" "$bin" "$peer_rounds" "$seconds" "${strip_counts[@]}"
)
say "the safe output at quantum 256: its CPU carrying a stream, $rounds rounds of $seconds s; \
its dropouts over $loaded s beside a busy loop on each of $busy cores, PipeWire's own \
loopback's and a straight link's"
safe=$(
    EXIT_STEPS=()
    trap run_exit_steps EXIT
    prepare_sound_server
    null_sinks stage bus
    start_sound_server >&2 || exit 0
    pw-metadata -n settings 0 clock.force-quantum 256 >/dev/null
    # A stream playing into the real sink, which each start of the program takes over.
    PULSE_SINK=stage "$bin/bench_streams" 1 $((rounds * (seconds + 4) + 10)) --dc >/dev/null &
    player=$!
    at_exit end_daemon "$player"
    printf '[[safe_output]]\nsink = "stage"\n' >"$SESSION_DIR/safe.toml"
    "$bin/bench_process" idle-cpu "$rounds" "$seconds" --settle=2 \
        safe="$bin/tarvello-safe-output --config $SESSION_DIR/safe.toml"
    end_daemon "$player"
    # Sixteen streams, each with its own volume the program watches.
    PULSE_SINK=stage "$bin/bench_streams" 16 $((rounds * (seconds + 4) + 10)) --dc >/dev/null &
    player=$!
    "$bin/bench_process" idle-cpu "$rounds" "$seconds" --settle=2 \
        safe16="$bin/tarvello-safe-output --config $SESSION_DIR/safe.toml"
    end_daemon "$player"
    # A steady level into a bus whose left goes straight to the real sink and whose right
    # through the sink of the program measured, so that the right's silences can be told
    # apart: the program's own, and those the machine makes on the straight path as well.
    # PipeWire's own loopback, made as the safe output's streams are, is the baseline, and a
    # right that goes straight too shows what the machine alone does.
    printf '[[safe_output]]\nsink = "stage"\nrise = 1000.0\ndefault = false\ntake_streams = false\n' \
        >"$SESSION_DIR/dropouts.toml"
    pw-link bus:monitor_FL stage:playback_FL
    PULSE_SINK=bus "$bin/bench_streams" 1 $((3 * loaded + 30)) --dc >/dev/null &
    at_exit end_daemon $!
    # NAME SINK LATENCY [COMMAND...]: the dropouts of the program COMMAND, whose sink is SINK
    # and whose latency is LATENCY frames; without a program, of the right linked straight.
    dropouts_of() {
        local name=$1 sink=$2 latency=$3 program="" recorder busy_pids=() _
        shift 3
        if (($#)); then
            "$@" 2>/dev/null &
            program=$!
        fi
        for _ in $(seq 50); do pw-link -i | grep -q "^$sink:playback_FR$" && break; sleep 0.1; done
        pw-link bus:monitor_FR "$sink:playback_FR"
        sleep 1
        for _ in $(seq "$busy"); do
            (while :; do :; done) &
            busy_pids+=($!)
        done
        pw-record --target stage -P '{ stream.capture.sink = true }' --latency 256 --format f32 \
            --rate 48000 --channels 2 "$SESSION_DIR/loaded.wav" 2>/dev/null &
        recorder=$!
        sleep "$loaded"
        end_daemon "$recorder"
        for _ in "${busy_pids[@]}"; do end_daemon "$_"; done
        if [[ -n $program ]]; then
            end_daemon "$program"
        else
            pw-link -d bus:monitor_FR "$sink:playback_FR"
        fi
        /usr/bin/python3 "$here/safe_output_dropouts.py" "$SESSION_DIR/loaded.wav" 256 "$latency" |
            sed "s/^loaded/$name/"
    }
    dropouts_of safe stage.safe 256 "$bin/tarvello-safe-output" --config "$SESSION_DIR/dropouts.toml"
    dropouts_of loopback loop 0 pw-loopback --capture-props=media.class=Audio/Sink,node.name=loop \
        --playback-props=target.object=stage,node.dont-reconnect=true
    dropouts_of straight stage 0
)
say "64 applications' strips swiped through view for $swiped s while short players come and go: \
the server's meter streams and pipewire-pulse's memory"
swipes=$(told "$here/../tests/e2e/mixer_meter_swipes.sh" "$bin/tarvello-mixer" "$swiped" 64 |
    grep '^figures' || true)
say "the safe output killed with its sink at -30 dB, $kills times: the real sink muted, the loudest heard"
kill_figures=$(for _ in $(seq "$kills"); do
    told "$here/../tests/e2e/safe_output_kill.sh" "$bin/tarvello-safe-output" | grep '^figures'
done)
say "the safe sink set from -40 dB to +10 dB $leak_settings times: the cycles the converter lets through"
leaks=$(told "$here/safe_output_leaks.sh" "$bin/tarvello-safe-output" "$leak_settings" || true)
kill_most=$(awk '{ if ($3 > most) most = $3 } END { print most + 0 }' <<<"$kill_figures")
kill_loudest=$(awk 'BEGIN { most = -999 } { if ($7 - $5 > most) most = $7 - $5 } END { printf "%.2f", most }' <<<"$kill_figures")
say "micro benchmarks"
micro_csv=$(QT_QPA_PLATFORM=offscreen "$bin/bench_micro" --benchmark_format=csv "${micro[@]}" \
    2>/dev/null)

# The Nth value after KEY on the line that begins with NAME (the first if N is left out).
value() { awk -v name="$2" -v key="$3" -v nth="${4:-1}" '$1 == name { for (i = 2; i < NF; i++) if ($i == key) print $(i + nth) }' <<<"$1"; }
# "median (least–most)" of a figure whose three values follow KEY.
spread() { echo "$(value "$1" "$2" "$3") ($(value "$1" "$2" "$3" 2)–$(value "$1" "$2" "$3" 3))"; }
# A micro benchmark's CPU time per iteration, in nanoseconds: the median of its repetitions,
# or its one run.
micro_ns() {
    awk -F, -v name="\"$1\"" -v median="\"$1_median\"" '$1 == median || ($1 == name && !found) {
        found = 1;
        scale = ($5 == "us") ? 1e3 : ($5 == "ms") ? 1e6 : 1; printf "%.1f", $4 * scale }' <<<"$micro_csv"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }
holds() { awk "BEGIN { print (($1) ? \"yes\" : \"no\") }"; }
# At par: our median above the baseline's by no more than the baseline's own runs spread, most
# over least.
at_par() {
    holds "$(value "$1" ours "$2") <= $(value "$1" "$3" "$2") * $(value "$1" "$3" "$2" 3) / $(value "$1" "$3" "$2" 2)"
}

ours_ms=$(value "$first" ours first-frame-ms) bare_ms=$(value "$first" bare first-frame-ms)
plain_ms=$(value "$first" plain first-frame-ms)
ours_kb=$(value "$first" ours peak-rss-kb) bare_kb=$(value "$first" bare peak-rss-kb)
plain_kb=$(value "$first" plain peak-rss-kb)
ours_cpu=$(value "$idle" ours cpu-ms-per-s) plain_cpu=$(value "$idle" plain cpu-ms-per-s)
timer_cpu=$(value "$idle" timer cpu-ms-per-s)
mean=$(value "$cadence" cadence mean) p99=$(value "$cadence" cadence p99)
least=$(value "$cadence" cadence min) count=$(value "$cadence" cadence count)
bare_mean=$(value "$bare_cadence" cadence mean) bare_p99=$(value "$bare_cadence" cadence p99)
bare_least=$(value "$bare_cadence" cadence min)
press_p50=$(value "$press" press p50) press_p99=$(value "$press" press p99)
presses_done=$(value "$press" press count)
off_p50=$(value "$press_offscreen" press p50) off_p99=$(value "$press_offscreen" press p99)
tick_ns=$(micro_ns TimerEventOverRestingSliders)
paint_ns=$(micro_ns SliderPaintThroughOurCanvas) plain_paint_ns=$(micro_ns SliderPaintWithPlainQPainter)
build_ns=$(micro_ns FormReadAndWindowBuild)
ticks_csv=$("$bin/bench_fader_ticks" --benchmark_format=csv "${micro[@]}" 2>/dev/null)
tick_of() { micro_csv=$ticks_csv micro_ns "OnePeriodOf64Faders/$1"; }
ticks0=$(tick_of 0) ticks1=$(tick_of 1) ticks8=$(tick_of 8) ticks64=$(tick_of 64)
faders_cpu=$(value "$resting" faders cpu-ms-per-s) rect_cpu=$(value "$resting" rectangles cpu-ms-per-s)
faders_wake=$(value "$resting" faders wakeups-per-s) rect_wake=$(value "$resting" rectangles wakeups-per-s)
qp50=$(value "$quick_press" press p50) qp99=$(value "$quick_press" press p99)
qcount=$(value "$quick_press" press count)
mp50=$(value "$mixer" set p50) mp99=$(value "$mixer" set p99) mcount=$(value "$mixer" set count)
mixer_cpu=$(value "$mixer" mixer cpu-ms-per-s) mixer_wake=$(value "$mixer" mixer wakeups-per-s)
appear_ms=$(value "$mixer" appear ms) per_strip=$(value "$mixer" appear kib-per-strip)
guard_sets=$(value "$mixer" guard sets-per-s) guard_cpu=$(value "$mixer" guard cpu-percent)
guard_changes=$(value "$mixer" guard changes-per-s)
m50=$(value "$mixer" frames p50) m99=$(value "$mixer" frames p99) mframes=$(value "$mixer" frames count)
s50=$(value "$mixer" scroll p50) s99=$(value "$mixer" scroll p99) sframes=$(value "$mixer" scroll count)
wire50=$(value "$osc" wire p50) wire99=$(value "$osc" wire p99) wires=$(value "$osc" wire count)
ard50=$(value "$osc" ardour p50) ard99=$(value "$osc" ardour p99) ards=$(value "$osc" ardour count)
flood50=$(value "$osc" flood p50) flood99=$(value "$osc" flood p99) floods=$(value "$osc" flood count)
flood_cpu=$(value "$osc" flood cpu-ms-per-s) backlog=$(value "$osc" flood backlog-ms)
network_wake=$(value "$osc" network wakeups-per-s)
trail50=$(value "$sound" heard trail-p50) trail99=$(value "$sound" heard trail-p99)
server50=$(value "$sound" heard server-p50) server99=$(value "$sound" heard server-p99)
rate=$(value "$sound" heard rate-ratio) rate_least=$(value "$sound" heard rate-least)
rate_most=$(value "$sound" heard rate-most) heard_count=$(value "$sound" heard count)
first50=$(value "$sound" heard first-set-p50) first99=$(value "$sound" heard first-set-p99)
meters_cpu=$(value "$sound" meters cpu-ms-per-s) pavu_cpu=$(value "$sound" pavucontrol cpu-ms-per-s)
safe_core=$(awk -v c="$(value "$safe" safe cpu-ms-per-s)" 'BEGIN { printf "%.2f", c / 10 }')
safe16_core=$(awk -v c="$(value "$safe" safe16 cpu-ms-per-s)" 'BEGIN { printf "%.2f", c / 10 }')
dropouts=$(value "$safe" safe own) loaded_s=$(value "$safe" safe seconds)
heard_dropouts=$(value "$safe" safe heard) beside_dropouts=$(value "$safe" safe straight)
loop_dropouts=$(value "$safe" loopback own) loop_heard=$(value "$safe" loopback heard)
straight_dropouts=$(value "$safe" straight heard)
m256_50=$(value "$mixer" frames256 p50) m256_99=$(value "$mixer" frames256 p99)
m256_frames=$(value "$mixer" frames256 count)
most_strips=${strip_counts[-1]}
# A row a count of streams: CPU per 1000 changes, ours beside pavucontrol-qt.
storm_rows() {
    local count ours peer
    for count in "${strip_counts[@]}"; do
        ours=$(value "$strips" "$count-ours" cpu-ms-per-1000-sets)
        peer=$(value "$strips" "$count-pavucontrol-qt" cpu-ms-per-1000-sets)
        echo "| CPU per 1000 volume changes by another client, $count streams | $(spread "$strips" "$count-ours" cpu-ms-per-1000-sets) ms | pavucontrol-qt $(spread "$strips" "$count-pavucontrol-qt" cpu-ms-per-1000-sets) ms | $(ratio "$ours" "$peer") | ≤ 1.0 × pavucontrol-qt | $(holds "$ours <= $peer") |"
    done
}
ours_peak=$(value "$strips" "$most_strips-ours" peak-rss-kb)
peer_peak=$(value "$strips" "$most_strips-pavucontrol-qt" peak-rss-kb)
# The strips shown: the two sinks' and the streams', at most 256.
shown_strips() { echo $(($1 + 2 > 256 ? 256 : $1 + 2)); }
strip_kib=- strip_holds=-
if ((${#strip_counts[@]} > 1)); then
    strip_kib=$(awk -v most="$ours_peak" -v least="$(value "$strips" "${strip_counts[0]}-ours" peak-rss-kb)" \
        -v strips=$(($(shown_strips "$most_strips") - $(shown_strips "${strip_counts[0]}"))) \
        'BEGIN { printf "%.1f", (most - least) / strips }')
    strip_holds=$(holds "$strip_kib <= 150")
fi
settled_ours=$(value "$strips" settled-ours stable-frame-ms)
settled_gtk=$(value "$strips" settled-pavucontrol stable-frame-ms)
f50=$(value "$quick_frames" frames p50) f99=$(value "$quick_frames" frames p99)
fcount=$(value "$quick_frames" frames count)

cat <<TABLE
Whole-process figures: median (least–most) over the runs, ours and each baseline in turn.

| figure | ours | baseline | ratio of medians | goal | holds |
|---|---|---|---|---|---|
| start to first painted frame ($runs starts) | $(spread "$first" ours first-frame-ms) ms | (b) plain Qt window $(spread "$first" plain first-frame-ms) ms | $(ratio "$ours_ms" "$plain_ms") | at par with (b) | $(at_par "$first" first-frame-ms plain) |
| start to first painted frame ($runs starts) | $(spread "$first" ours first-frame-ms) ms | (a) bare window $(spread "$first" bare first-frame-ms) ms | $(ratio "$ours_ms" "$bare_ms") | report | - |
| peak resident memory ($runs starts) | $(spread "$first" ours peak-rss-kb) KiB | (b) plain Qt window $(spread "$first" plain peak-rss-kb) KiB | $(ratio "$ours_kb" "$plain_kb") | at par with (b) | $(at_par "$first" peak-rss-kb plain) |
| peak resident memory ($runs starts) | $(spread "$first" ours peak-rss-kb) KiB | (a) bare window $(spread "$first" bare peak-rss-kb) KiB | $(ratio "$ours_kb" "$bare_kb") | report | - |
| CPU while every slider rests ($rounds rounds of $seconds s) | $(spread "$idle" ours cpu-ms-per-s) ms/s | (b) plain Qt window $(spread "$idle" plain cpu-ms-per-s) ms/s | $(ratio "$ours_cpu" "$plain_cpu") | at par with (b) | $(at_par "$idle" cpu-ms-per-s plain) |
| CPU while every slider rests ($rounds rounds of $seconds s) | $(spread "$idle" ours cpu-ms-per-s) ms/s | (c) bare 15 ms timer $(spread "$idle" timer cpu-ms-per-s) ms/s | $(ratio "$ours_cpu" "$timer_cpu") | report | - |
| timer cadence ($count intervals) | mean $mean ms, p99 $p99 ms, least $least ms | (c) bare timer: mean $bare_mean ms, p99 $bare_p99 ms, least $bare_least ms | p99 $(ratio "$p99" "$bare_p99") | mean 15.0 ± 0.1, p99 ≤ 16, none under 13 | $(holds "$mean >= 14.9 && $mean <= 15.1 && $p99 <= 16 && $least >= 13") |
| press to repainted handle ($presses_done presses, Xvfb) | p50 $press_p50 ms, p99 $press_p99 ms | the same without an X server: p50 $off_p50 ms, p99 $off_p99 ms | - | p99 ≤ 1 ms | $(holds "$press_p99 <= 1") |

The fader for Qt Quick, on the software renderer: eight resting faders beside the same window
with eight plain rectangles, in turn; presses and frames on the offscreen platform, the
platform's own wait before a frame left out.

| figure | faders | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| CPU while eight faders rest ($rounds rounds of $seconds s) | $(spread "$resting" faders cpu-ms-per-s) ms/s | eight rectangles $(spread "$resting" rectangles cpu-ms-per-s) ms/s | $(ratio "$faders_cpu" "$rect_cpu") | ≤ 1.05 × rectangles, or under 0.1 ms/s | $(holds "$faders_cpu <= 1.05 * $rect_cpu || $faders_cpu < 0.1") |
| wake-ups per second while they rest | $(spread "$resting" faders wakeups-per-s) | eight rectangles $(spread "$resting" rectangles wakeups-per-s) | - | none from the faders: at most one a second more | $(holds "$faders_wake <= $rect_wake + 1") |
| press to repainted frame ($qcount presses) | p50 $qp50 ms, p99 $qp99 ms | - | - | p99 ≤ 1 ms | $(holds "$qp99 <= 1") |
| frame time, 64 faders with eight travelling ($fcount frames) | p50 $f50 ms, p99 $f99 ms | - | - | p99 ≤ 16.7 ms | $(holds "$f99 <= 16.7") |
| one period of 64 faders' motion timers, 0 / 1 / 8 / 64 travelling | $ticks0 / $ticks1 / $ticks8 / $ticks64 ns | - | - | grows with the travelling ones | $(holds "$ticks1 < $ticks8 && $ticks8 < $ticks64") |

The mixer against the real sound server (PipeWire's PulseAudio interface, headless, a null
sink): a strip's level taken from its fader until another client sees the sink's volume
changed; its window at rest with 64 (corked) streams, beside the eight resting Qt Quick faders
above; streams that appear all at once, on the software renderer; 64 playing applications'
strips, full screen on a wall panel's 800x480, swiped back and forth on their names while
short players come and go, ten at a time, each for a second or less.

| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| level set → seen by another client ($mcount sets) | p50 $mp50 ms, p99 $mp99 ms | - | - | p99 ≤ 5 ms | $(holds "$mp99 <= 5") |
| CPU, the window at rest with 64 streams ($rounds rounds of $seconds s) | $(spread "$mixer" mixer cpu-ms-per-s) ms/s | eight resting faders $(spread "$resting" faders cpu-ms-per-s) ms/s | $(ratio "$mixer_cpu" "$faders_cpu") | report | - |
| wake-ups per second at rest, every strip's meter drawn | $(spread "$mixer" mixer wakeups-per-s) | eight resting faders $(spread "$resting" faders wakeups-per-s) | - | at most one a second more | $(holds "$mixer_wake <= $faders_wake + 1") |
| $appearing streams appearing at once: every strip shown | $appear_ms ms, $per_strip KiB a strip | - | - | within 1 s | $(holds "$appear_ms <= 1000") |
| frame time, 64 strips with eight travelling, the window as wide as a full HD screen ($mframes frames) | p50 $m50 ms, p99 $m99 ms | - | - | p99 ≤ 16.7 ms | $(holds "$m99 <= 16.7") |
| frame time, 64 strips swiped end to end in an 800x480 window ($sframes frames) | p50 $s50 ms, p99 $s99 ms | - | - | p99 ≤ 16.7 ms | $(holds "$s99 <= 16.7") |
| meter streams on the server, 64 applications' strips swiped through view while short players come and go ($swiped s) | $(value "$swipes" figures meters-most) at the most | the strips in view, 9 | - | never more | $(holds "0$(value "$swipes" figures meters-most) <= 9 && ${#swipes} > 0") |
| pipewire-pulse's memory over that run | before $(value "$swipes" figures pulse-kib-before) KiB, at its most $(value "$swipes" figures pulse-kib-most) KiB, at the end $(value "$swipes" figures pulse-kib-end) KiB | - | - | report | - |
| the guard against another client raising the sink $guard_changes times a second ($seconds s) | $guard_sets sets/s, $guard_cpu % of a core | - | - | ≤ 60 sets/s, ≤ 10 % | $(holds "$guard_sets <= 60 && $guard_cpu <= 10") |

The mixer against network devices over OSC, on loopback: a strip's level taken from its fader
until the set arrives at a device, and until a real Ardour session (headless, the dummy
backend) tells a second surface of the new gain; its window with 64 strips of a device that
pushes 10,000 gains a second, spread over them, then a last one for each; the same window at
rest, its device renewed every 2 s, beside the eight resting Qt Quick faders above.

| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| level set → on the wire ($wires sets) | p50 $wire50 ms, p99 $wire99 ms | - | - | p99 ≤ 2 ms | $(holds "$wire99 <= 2") |
| level set → Ardour's feedback to a second surface ($ards sets) | p50 $ard50 ms, p99 $ard99 ms | - | - | p99 ≤ 5 ms | $(holds "$ard99 <= 5") |
| frame time, 64 strips under 10,000 gains a second ($floods frames) | p50 $flood50 ms, p99 $flood99 ms | - | - | p99 ≤ 16.7 ms | $(holds "$flood99 <= 16.7") |
| CPU under that flood | $flood_cpu ms/s | - | - | report | - |
| the flood's last gains all shown, after it ends | $backlog ms | - | - | nothing queued: within two frames, 33.4 ms | $(holds "$backlog <= 33.4") |
| CPU, the window at rest with 64 strips of a device ($rounds rounds of $seconds s) | $(spread "$osc" network cpu-ms-per-s) ms/s | eight resting faders $(spread "$resting" faders cpu-ms-per-s) ms/s | - | report | - |
| wake-ups per second at rest | $(spread "$osc" network wakeups-per-s) | eight resting faders $(spread "$resting" faders wakeups-per-s) | - | only the renewals': one a second more at most | $(holds "$network_wake <= $faders_wake + 1") |

The rise as it is heard, on a real PipeWire at quantum 256: a steady level through a sink at
-40 dB, the strip's fader pressed at its top through XTest and held 400 ms, the sink's output
recorded by \`pw-record\` into a pipe whose reader stamps each read; each sample read as a
place on the fader's travel beside the profile's ideal rise from the press. Then 16 strips of
playing streams, each metered, beside pavucontrol-qt metering the same 16 streams, in turn.

| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| heard level behind the profile's ideal rise ($heard_count presses, every sample) | p50 $trail50 ms, p99 $trail99 ms | the server's own set → heard: p50 $server50 ms, p99 $server99 ms | - | p99 ≤ 15 ms | $(holds "$trail99 <= 15") |
| heard rate over a 400 ms press, over the profile's | $rate ($rate_least–$rate_most) | - | - | within 2 % | $(holds "$rate >= 0.98 && $rate <= 1.02") |
| press → the sink's first change | p50 $first50 ms, p99 $first99 ms | the hold-off, 120 ms | - | p99 ≤ 126 ms | $(holds "$first99 <= 126") |
| CPU, 16 playing strips metered ($rounds rounds of $seconds s) | $(spread "$sound" meters cpu-ms-per-s) ms/s | pavucontrol-qt $(spread "$sound" pavucontrol cpu-ms-per-s) ms/s | $(ratio "$meters_cpu" "$pavu_cpu") | ≤ 1.0 × pavucontrol-qt | $(holds "$meters_cpu <= $pavu_cpu") |

The mixer's cost as its strips grow, beside pavucontrol-qt (and pavucontrol for the start) on
one headless sound server, in turn round by round: the streams spread over two null sinks,
each program's window on its own in a 1280x800 X server, another client setting every
stream's volume in turn as fast as the server answers, at most 16 sets in flight; peak memory
over the whole run; start to a settled picture, each start in an X server of its own, the
screen read every 25 ms until it stands a second. Then the mixer's frames with 256 strips, as
with 64 above.

| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
$(storm_rows)
| peak memory, $most_strips streams | $(spread "$strips" "$most_strips-ours" peak-rss-kb) KiB | pavucontrol-qt $(spread "$strips" "$most_strips-pavucontrol-qt" peak-rss-kb) KiB | $(ratio "$ours_peak" "$peer_peak") | ≤ 1.0 × pavucontrol-qt | $(holds "$ours_peak <= $peer_peak") |
| memory a strip adds, ${strip_counts[0]} to $most_strips streams | $strip_kib KiB | - | - | ≤ 150 KiB | $strip_holds |
| start to a settled picture, $most_strips streams | $(spread "$strips" settled-ours stable-frame-ms) ms | pavucontrol $(spread "$strips" settled-pavucontrol stable-frame-ms) ms | $(ratio "$settled_ours" "$settled_gtk") | ≤ 1.0 × pavucontrol | $(holds "$settled_ours <= $settled_gtk") |
| start to a settled picture, $most_strips streams | $(spread "$strips" settled-ours stable-frame-ms) ms | pavucontrol-qt $(spread "$strips" settled-pavucontrol-qt stable-frame-ms) ms | - | report | - |
| frame time, 256 strips with eight travelling ($m256_frames frames) | p50 $m256_50 ms, p99 $m256_99 ms | - | - | p99 ≤ 16.7 ms | $(holds "$m256_99 <= 16.7") |

The safe output on a real PipeWire at quantum 256: the program carrying one stream through its
sink into the real one, and then 16, started and ended in each round; killed with a steady
level playing through its sink at -30 dB, the real sink recorded by a recorder linked by
hand; its sink set from -40 dB to +10 dB again and again, 300 ms apart; then a steady level through it and, beside it, straight to the real sink, recorded from
the real sink while a busy loop runs on each of $busy of the machine's $(nproc) cores; the
same through PipeWire's own loopback, and straight on both sides, in turn. Its own dropouts are the silences through it while the
straight path carried the level, both then and when it came in; the others the real sink
lost on every path, as the straight link's show.

| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| CPU, one protected output carrying a stream ($rounds rounds of $seconds s) | $(spread "$safe" safe cpu-ms-per-s) ms/s, $safe_core % of a core | - | - | ≤ 3 % of a core | $(holds "$safe_core <= 3") |
| CPU, one protected output carrying 16 streams, each one's own volume watched ($rounds rounds of $seconds s) | $(spread "$safe" safe16 cpu-ms-per-s) ms/s, $safe16_core % of a core | - | - | ≤ 3 % of a core | $(holds "$safe16_core <= 3") |
| killed (SIGKILL) with its sink at -30 dB, the session manager's script in ($kills kills) | the real sink muted $kill_most ms after the kill at the most, by \`pactl\`'s reading; heard after the kill at most $kill_loudest dB over before | - | - | no louder than before | $(holds "${#kill_figures} > 0 && $kill_loudest <= 0.5") |
| settings above 0 dB heard for a cycle before they are set back, the sink set from -40 dB to +10 dB ($(value "$leaks" leaks settings) settings) | $(value "$leaks" leaks count) of them, at most $(value "$leaks" leaks highest) dB over the level around | - | - | report: PipeWire 0.3.65 applies a setting in its converter before the program can undo it | - |
| its own dropouts beside a loaded machine ($loaded_s s each) | $dropouts (silences heard $heard_dropouts; on the straight path beside it $beside_dropouts) | PipeWire's own \`pw-loopback\` $loop_dropouts (heard $loop_heard); a straight link, heard $straight_dropouts | - | none | $(holds "$dropouts == 0") |

Micro benchmarks, for reference; the whole-process figures above decide.

| figure | ours | baseline | ratio |
|---|---|---|---|
| one timer event over the six resting sliders | $tick_ns ns | - | - |
| one slider's paint into an off-screen bitmap | $paint_ns ns | plain QPainter on a QImage $plain_paint_ns ns | $(ratio "$paint_ns" "$plain_paint_ns") |
| form read and window build | $(awk -v n="$build_ns" 'BEGIN { printf "%.1f", n / 1000 }') µs | - | - |
TABLE
