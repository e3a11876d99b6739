#!/usr/bin/env bash
# Builds everything and runs every test, plain and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test
echo "== format"
scripts/check-format.sh

werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
jobs=$(nproc)

for preset in dev sanitize fuzz; do
    echo "== $preset: build"
    cmake --preset "$preset" -DSLIDER_WARNINGS_AS_ERRORS="$werror" >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs"
    echo "== $preset: test"
    ctest --preset "$preset" --parallel "$jobs"
done

# The parts free of Qt built for Windows and tested under Wine, in a prefix of the build's own;
# its server kept up across the tests, and started by one program before them, or each test
# would wait for Wine's services to leave.
echo "== windows: build"
cmake --preset windows -DSLIDER_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build --preset windows --parallel "$jobs"
echo "== windows: test under Wine"
export WINEPREFIX="$PWD/build/windows/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first program also makes the prefix, which Wine reports at length.
wine build/windows/bin/fader_core_tests.exe --gtest_list_tests >build/windows/wine-start.log 2>&1
ctest --preset windows --parallel "$jobs"
wineserver -k
trap - EXIT

echo "== Debian packages"
scripts/packages.sh
tests/install/packages.sh build/packages build/dev/bin/close_request
