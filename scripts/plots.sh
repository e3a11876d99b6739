#!/usr/bin/env bash
# Makes the README's three plots of the slider's motion with slider-trace and plot-trace.
# Usage: scripts/plots.sh [slider-trace], after ./test.sh or ./run.sh has built it.
set -euo pipefail
cd "$(dirname "$0")/.."
trace=${1:-$(scripts/built.sh slider-trace)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

plot() {
    local name=$1 title=$2
    shift 2
    "$trace" "$@" >"$work/$name.csv"
    tools/plot-trace.sh "$work/$name.csv" "docs/plot-$name.png" "$title: slider-trace $*"
}
plot press-below "A press below the handle, held" press 200 @0
plot press-above "A press above the handle, held for 2 s" press 240 @0 release @500 \
    press 20 @1000 release @3000
plot drag-reverses "A drag that reverses upward after 700 ms" press 240 @0 drag 30 @800 \
    release @2500
