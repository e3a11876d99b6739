#!/usr/bin/env bash
# Builds everything and runs every test, plain and (the benchmarks' single run aside) under
# AddressSanitizer and UndefinedBehaviorSanitizer; the code that threads share under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test
echo "== format"
scripts/check-format.sh

werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
jobs=$(nproc)

for preset in dev sanitize threads fuzz; do
    echo "== $preset: build"
    cmake --preset "$preset" -DSLIDER_WARNINGS_AS_ERRORS="$werror" >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs"
    echo "== $preset: test"
    ctest --preset "$preset" --parallel "$jobs"
done

# The parts free of Qt built for Windows and tested under Wine.
echo "== windows: build"
cmake --preset windows -DSLIDER_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build --preset windows --parallel "$jobs"
echo "== windows: test under Wine"
source scripts/wine.sh
trap stop_wine EXIT
start_wine "$PWD/build/windows"
ctest --preset windows --parallel "$jobs"
stop_wine
trap - EXIT

echo "== Debian packages"
scripts/packages.sh
tests/install/packages.sh build/packages build/dev/bin/close_request
