#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds a consumer project, copied out of the
# source tree, against the installed package alone, and runs its two programs.
# Usage: tests/install/consumer.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { fail "cmake --install"; finish; }
check_that "headers under include/fader/" test -f "$work/prefix/include/fader/Motion.h" -a \
    -f "$work/prefix/include/fader/FaderWidget.h" -a -f "$work/prefix/include/fader/FaderItem.h"
check_that "the QML module in Qt's layout" test -f \
    "$work/prefix/lib/x86_64-linux-gnu/qt6/qml/RateLimitedFader/qmldir"
cp -r "$here/consumer" "$work/source"
# The libraries are static: a consumer of a build under the sanitizers builds with them too.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
if cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(cached CMAKE_EXE_LINKER_FLAGS)" >"$work/configure.log" 2>&1 && cmake --build "$work/build" >"$work/build.log" 2>&1; then
    pass "a project outside the tree builds against the installed package"
    check_equal "the core's worked example" "1 1 1 1 1 1 1 1 16 31 46 61 76 91 106 121 136 151 166 181 193" \
        "$("$work/build/core_user")"
    check_that "the widget takes a press" env QT_QPA_PLATFORM=offscreen "$work/build/widget_user"
    check_that "QML finds the module in the prefix and its Fader takes a press" \
        env QT_QPA_PLATFORM=offscreen "$work/build/qml_user"
else
    fail "a project outside the tree builds against the installed package:"
    tail -20 "$work/configure.log" "$work/build.log"
fi
mkdir "$work/unknown"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(Unknown LANGUAGES CXX)\n%s\n' \
    'find_package(RateLimitedFader REQUIRED COMPONENTS Gadgets)' >"$work/unknown/CMakeLists.txt"
cmake -S "$work/unknown" -B "$work/unknown/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
    >"$work/unknown.log" 2>&1
check_that "an unknown component is refused, by name" \
    grep -q "has no component Gadgets" "$work/unknown.log"
finish
