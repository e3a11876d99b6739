#!/usr/bin/env bash
# Builds the Debian packages: tarvello (the programs) and librate-limited-fader-dev (the
# reusable fader), in build/packages/, from an optimised build for the /usr prefix.
# Usage: scripts/packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
# Built as Debian builds its own packages: the hardening its tools ask for (fortified
# functions, stack protection, read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compile_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
link_flags=$(dpkg-buildflags --get LDFLAGS)
# Sources compiled in batches, one translation unit each: the same program in half the time.
cmake -S . -B build/packages -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_UNITY_BUILD=ON -DSLIDER_BUILD_TESTS=OFF -DSLIDER_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$compile_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build build/packages --parallel "$(nproc)"
rm -f build/packages/*.deb
(cd build/packages && cpack -G DEB >/dev/null)
ls build/packages/*.deb
