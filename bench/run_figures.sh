#!/usr/bin/env bash
# Measures every figure with the programs in BIN_DIR, each beside its baseline in the same
# run, and prints the results as a Markdown table. With --quick every program runs once with
# the least work, so that they keep building and running; no goal is then held against them.
# Usage: bench/run_figures.sh BIN_DIR [--quick]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
quick=${2:-}
source "$here/../scripts/xsession.sh"
trap stop_session EXIT
start_x_server

if [[ $quick == --quick ]]; then
    runs=1 pairs=1 seconds=1 intervals=20 presses=20 micro=(--benchmark_min_time=0)
else
    # Repetitions in random order, so that the machine's moods fall on ours and the baselines
    # alike; the medians are compared.
    runs=10 pairs=5 seconds=10 intervals=2000 presses=1000
    micro=(--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true)
fi

first=$("$bin/bench_process" first-frame "$runs" ours="$bin/bench_first_frame" \
    bare="$bin/baseline_bare_window" plain="$bin/baseline_plain_window")
idle=$("$bin/bench_process" idle-cpu "$pairs" "$seconds" ours="$bin/SliderExample" \
    timer="$bin/baseline_bare_timer")
cadence=$("$bin/bench_timer_cadence" "$intervals" 2>/dev/null)
bare_cadence=$("$bin/baseline_bare_timer" "$intervals" 2>/dev/null)
press=$("$bin/bench_press_latency" "$presses" 2>/dev/null)
# The same presses where no X server takes the frames: what the window system adds shows.
press_offscreen=$(QT_QPA_PLATFORM=offscreen "$bin/bench_press_latency" "$presses" 2>/dev/null)
micro_csv=$(QT_QPA_PLATFORM=offscreen "$bin/bench_micro" --benchmark_format=csv "${micro[@]}" \
    2>/dev/null)

# The value after KEY on the line that begins with NAME.
value() { awk -v name="$2" -v key="$3" '$1 == name { for (i = 2; i < NF; i++) if ($i == key) print $(i + 1) }' <<<"$1"; }
# A micro benchmark's CPU time per iteration, in nanoseconds: the median of its repetitions,
# or its one run.
micro_ns() {
    awk -F, -v name="\"$1\"" -v median="\"$1_median\"" '$1 == median || ($1 == name && !found) {
        found = 1;
        scale = ($5 == "us") ? 1e3 : ($5 == "ms") ? 1e6 : 1; printf "%.1f", $4 * scale }' <<<"$micro_csv"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }
holds() { awk "BEGIN { print (($1) ? \"yes\" : \"no\") }"; }

ours_ms=$(value "$first" ours first-frame-ms) bare_ms=$(value "$first" bare first-frame-ms)
plain_ms=$(value "$first" plain first-frame-ms)
ours_kb=$(value "$first" ours peak-rss-kb) bare_kb=$(value "$first" bare peak-rss-kb)
plain_kb=$(value "$first" plain peak-rss-kb)
ours_cpu=$(value "$idle" ours cpu-ms-per-s) timer_cpu=$(value "$idle" timer cpu-ms-per-s)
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

r_first_a=$(ratio "$ours_ms" "$bare_ms") r_first_b=$(ratio "$ours_ms" "$plain_ms")
r_rss_b=$(ratio "$ours_kb" "$plain_kb") r_rss_a=$(ratio "$ours_kb" "$bare_kb")
r_cpu=$(ratio "$ours_cpu" "$timer_cpu") r_paint=$(ratio "$paint_ns" "$plain_paint_ns")

cat <<TABLE
| figure | ours | baseline | ratio | goal | holds |
|---|---|---|---|---|---|
| start to first painted frame (median of $runs) | $ours_ms ms | (a) bare window $bare_ms ms | $r_first_a | ≤ 1.30 × (a) | $(holds "$r_first_a <= 1.30") |
| start to first painted frame (median of $runs) | $ours_ms ms | (b) plain Qt window $plain_ms ms | $r_first_b | ≤ 1.05 × (b) | $(holds "$r_first_b <= 1.05") |
| peak resident memory (median of $runs) | $ours_kb KiB | (b) plain Qt window $plain_kb KiB | $r_rss_b | ≤ 1.03 × (b) | $(holds "$r_rss_b <= 1.03") |
| peak resident memory (median of $runs) | $ours_kb KiB | (a) bare window $bare_kb KiB | $r_rss_a | report | - |
| CPU while every slider rests ($seconds s, median of $pairs) | $ours_cpu ms/s | (c) bare 15 ms timer $timer_cpu ms/s | $r_cpu | ≤ 1.2 × (c) | $(holds "$r_cpu <= 1.2") |
| timer cadence ($count intervals) | mean $mean ms, p99 $p99 ms, least $least ms | (c) bare timer: mean $bare_mean ms, p99 $bare_p99 ms, least $bare_least ms | p99 $(ratio "$p99" "$bare_p99") | mean 15.0 ± 0.1, p99 ≤ 16, none under 13 | $(holds "$mean >= 14.9 && $mean <= 15.1 && $p99 <= 16 && $least >= 13") |
| press to repainted handle ($presses_done presses, Xvfb) | p50 $press_p50 ms, p99 $press_p99 ms | the same without an X server: p50 $off_p50 ms, p99 $off_p99 ms | - | p99 ≤ 1 ms | $(holds "$press_p99 <= 1") |
| one timer event over the six resting sliders | $tick_ns ns | - | - | ≤ 100 ns | $(holds "$tick_ns <= 100") |
| one slider's paint into an off-screen bitmap | $paint_ns ns | plain QPainter on a QImage $plain_paint_ns ns | $r_paint | ≤ 1.25 × plain | $(holds "$r_paint <= 1.25") |
| form read and window build | $(awk -v n="$build_ns" 'BEGIN { printf "%.1f", n / 1000 }') µs | - | - | report; ≤ 1 ms | $(holds "$build_ns <= 1000000") |
TABLE
