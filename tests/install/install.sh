#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the two programs
# under bin/, runnable, and a desktop entry that desktop-file-validate accepts.
# Usage: tests/install/install.sh BUILD_DIR
set -uo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
check "bin/SliderExample is installed and runnable" "[[ -x '$prefix/bin/SliderExample' ]]"
check "bin/slider-trace is installed and runs" \
    "'$prefix/bin/slider-trace' press 200 @0 | tail -n 1 | grep -qx '300,193,193,rest'"
entry=$prefix/share/applications/tarvello.desktop
check "the desktop entry is installed" "[[ -f '$entry' ]]"
check "the desktop entry is valid" "desktop-file-validate '$entry'"
check "the desktop entry is named Tarvello and names no icon" \
    "grep -qx 'Name=Tarvello' '$entry' && ! grep -q '^Icon=' '$entry'"
echo "$((5 - failures)) passed, $failures failed"
exit $((failures > 0))
