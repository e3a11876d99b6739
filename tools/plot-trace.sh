#!/usr/bin/env bash
# Plots a trace of slider-trace as a PNG: the handle top and the target against time, y growing
# downward as on the screen, the phases shaded behind them.
# Usage: tools/plot-trace.sh TRACE.csv OUT.png [TITLE]
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 TRACE.csv OUT.png [TITLE]" >&2; exit 2; }
trace=$1 out=$2 title=${3:-$(basename "$trace" .csv)}
[[ -r $trace ]] || { echo "$0: cannot read $trace" >&2; exit 1; }
# Checked first: gnuplot writes a picture it cannot put where it was told to the terminal.
folder=$(dirname "$out")
[[ -d $folder && -w $folder && ! -d $out ]] || { echo "$0: cannot write $out" >&2; exit 1; }
[[ $(grep -c . "$trace") -ge 2 ]] || { echo "$0: $trace has no rows" >&2; exit 1; }
"$(dirname "$0")/../scripts/deps.sh" plot

gnuplot <<PLOT
set terminal pngcairo size 900,420 font "DejaVu Sans,10"
set output "$out"
set datafile separator ","
set title "$title" noenhanced
set xlabel "ms since the first step"
set ylabel "pixels from the slider's top"
stats "$trace" using 2 name "H" nooutput
stats "$trace" using 3 name "T" nooutput
stats "$trace" using 1 name "X" nooutput
low = (H_min < T_min ? H_min : T_min) - 5
high = (H_max > T_max ? H_max : T_max) + 5
period = X_records > 1 ? (X_max - X_min) / (X_records - 1) : 15
set yrange [high:low]
# One row still spans a timer period.
set xrange [X_min:(X_max > X_min ? X_max : X_min + period)]
set key outside right top
set style fill transparent solid 0.30 noborder
phase(s) = s eq "rest" ? 0 : s eq "held off" ? 1 : s eq "down" ? 2 : s eq "up slow" ? 3 : 4
colour(p) = p == 0 ? 0xdddddd : p == 1 ? 0xffd27f : p == 2 ? 0x7fb2ff : p == 3 ? 0x9fdf9f : 0x2ca02c
plot "$trace" every ::1 using 1:(low):(\$1):(\$1 + period):(low):(high):(colour(phase(strcol(4)))) \\
         with boxxyerror lc rgb variable notitle, \\
     for [p=0:4] NaN with boxes lc rgb colour(p) \\
         title (p == 0 ? "rest" : p == 1 ? "held off" : p == 2 ? "down" : p == 3 ? "up slow" : "up fast"), \\
     "$trace" every ::1 using 1:3 with steps lw 1.5 dt 2 lc rgb "#d62728" title "target top", \\
     "$trace" every ::1 using 1:2 with steps lw 2 lc rgb "#333333" title "handle top"
PLOT
[[ -s $out ]] || { echo "$0: gnuplot wrote nothing to $out" >&2; exit 1; }
echo "wrote $out"
