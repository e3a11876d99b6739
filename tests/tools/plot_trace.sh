#!/usr/bin/env bash
# The plotting script and the finder of built programs as a user meets them: a path that cannot
# be written is refused before gnuplot runs, a one-row trace still plots, and the programs are
# found whichever set-up command built them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
root=$here/../..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'ms,handle_top,target_top,phase\n0,0,0,rest\n' >"$work/one.csv"
out=$("$root/tools/plot-trace.sh" "$work/one.csv" "$work/no/such/folder/one.png" 2>"$work/err")
status=$?
check_that "a path that cannot be written fails" test "$status" -ne 0
check_equal "and prints nothing on standard output" "" "$out"
check_that "and says why" grep -q "cannot write" "$work/err"

"$root/tools/plot-trace.sh" "$work/one.csv" "$work/one.png" >/dev/null 2>"$work/err"
check_equal "a one-row trace plots a PNG" "PNG" "$(head -c 4 "$work/one.png" 2>/dev/null | tail -c 3)"

mkdir -p "$work/project/build/release/bin"
printf '#!/bin/sh\n' >"$work/project/build/release/bin/slider-trace"
chmod +x "$work/project/build/release/bin/slider-trace"
check_equal "after ./run.sh alone the release build's program is found" \
    "$work/project/build/release/bin/slider-trace" \
    "$("$root/scripts/built.sh" slider-trace "$work/project")"
check_that "where nothing is built, it fails" \
    bash -c "! '$root/scripts/built.sh' SliderExample '$work/project' 2>/dev/null"
finish
