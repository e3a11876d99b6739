#!/usr/bin/env bash
# Builds the program and its benchmarks optimised, measures every figure against its baseline
# and prints the tables; with --record it keeps them in bench/RESULTS.md as well. It says on
# standard error what it is measuring while it runs, for about six minutes.
# Usage: ./bench.sh [--record]
set -euo pipefail
cd "$(dirname "$0")"
record=${1:-}
[[ -z $record || $record == --record ]] || { echo "usage: $0 [--record]" >&2; exit 2; }

scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)"

table=$(bench/run_figures.sh build/bench/bin)
echo "$table"
[[ -n $record ]] || exit 0
{
    echo "# Benchmark results"
    echo
    echo "Measured by \`./bench.sh\` on $(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')."
    echo "Ratios are against baselines run beside ours in the same invocation. What each program"
    echo "is, and what explains the figures that miss their goal, is in [README.md](README.md)."
    echo
    echo "$table"
} >bench/RESULTS.md
echo "wrote bench/RESULTS.md"
