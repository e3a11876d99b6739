#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the two programs
# under bin/, runnable, and a desktop entry that desktop-file-validate accepts.
# Usage: tests/install/install.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/../support/checks.sh"
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
check_that "bin/SliderExample is installed and runnable" test -x "$prefix/bin/SliderExample"
check_equal "bin/slider-trace is installed and runs" "300,193,193,rest" \
    "$("$prefix/bin/slider-trace" press 200 @0 | tail -n 1)"
entry=$prefix/share/applications/tarvello.desktop
check_that "the desktop entry is installed" test -f "$entry"
check_that "the desktop entry is valid" desktop-file-validate "$entry"
check_that "the desktop entry is named Tarvello" grep -qx 'Name=Tarvello' "$entry"
check_none "the desktop entry names no icon" "$(grep '^Icon=' "$entry")"
finish
