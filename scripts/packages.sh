#!/usr/bin/env bash
# Builds the Debian packages: tarvello (the programs) and librate-limited-fader-dev (the
# reusable fader), in build/packages/, from an optimised build for the /usr prefix.
# Usage: scripts/packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
cmake -S . -B build/packages -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DSLIDER_BUILD_TESTS=OFF -DSLIDER_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/packages --parallel "$(nproc)"
rm -f build/packages/*.deb
(cd build/packages && cpack -G DEB >/dev/null)
ls build/packages/*.deb
