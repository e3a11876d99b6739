# shellcheck shell=bash
# Wine for the Windows builds' tests, in a prefix of the build's own, as the toolchain's emulator
# runs it (cmake/mingw-w64.cmake). Source this file; call start_wine BUILD_DIR, and
# stop_wine when done.

# Exports what Wine needs, keeps its server up across the programs to come, and starts one
# program of BUILD_DIR/bin first, which also makes the prefix (Wine reports that at length, in
# BUILD_DIR/wine-start.log): without it each program would wait for Wine's services to leave.
start_wine() {
    local build=$1
    export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wine "$build/bin/platform_core_tests.exe" --gtest_list_tests >"$build/wine-start.log" 2>&1
}

# Ends every program of the prefix, and its server.
stop_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
