#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds a consumer project, copied out of the
# source tree, against the installed package alone, and runs its programs; and qmllint, which
# must know the installed Fader's properties.
# Usage: tests/install/consumer.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { fail "cmake --install"; finish; }
check_that "headers under include/fader/" test -f "$work/prefix/include/fader/Motion.h" -a \
    -f "$work/prefix/include/fader/FaderWidget.h" -a -f "$work/prefix/include/fader/FaderItem.h"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
qml=$(qtpaths6 --query QT_INSTALL_QML)
qml=$work/prefix/${qml#/usr/}
check_that "the QML module in Qt's layout" test -f "$qml/RateLimitedFader/qmldir"
check_that "the libraries carry their SONAMEs" test -L "$work/prefix/$libdir/libRateLimitedFaderQuick.so.0"
cp -r "$here/consumer" "$work/source"
# A consumer of a build under the sanitizers builds with them too, as its libraries were.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
if cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(cached CMAKE_EXE_LINKER_FLAGS)" >"$work/configure.log" 2>&1 && cmake --build "$work/build" >"$work/build.log" 2>&1; then
    pass "a project outside the tree builds against the installed package"
    check_equal "the core rises at the default rates for a second held" "-11.59" \
        "$("$work/build/core_user")"
    check_that "the widget takes a level from code, keeps it across a resize, takes a press" \
        env QT_QPA_PLATFORM=offscreen "$work/build/widget_user"
    check_that "an application linking the Quick library starts with nothing set" \
        env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/build/quick_user"
    check_that "QML finds the module in the prefix, takes a level and keeps it across a resize" \
        env QT_QPA_PLATFORM=offscreen "$work/build/qml_user"
else
    fail "a project outside the tree builds against the installed package:"
    tail -n 20 "$work/configure.log" "$work/build.log"
fi
printf 'import QtQuick\nimport RateLimitedFader\nItem { Fader { value: -20 } }\n' >"$work/good.qml"
printf 'import QtQuick\nimport RateLimitedFader\nItem { Fader { value: "loud" } }\n' >"$work/bad.qml"
qmllint=$(qtpaths6 --query QT_INSTALL_BINS)/qmllint
check_none "qmllint resolves Fader" "$("$qmllint" -I "$qml" "$work/good.qml" 2>&1)"
check_that "and flags a level that is not a number" \
    grep -q 'Cannot assign literal of type string to double' <<<"$("$qmllint" -I "$qml" "$work/bad.qml" 2>&1)"
mkdir "$work/unknown"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(Unknown LANGUAGES CXX)\n%s\n' \
    'find_package(RateLimitedFader REQUIRED COMPONENTS Gadgets)' >"$work/unknown/CMakeLists.txt"
cmake -S "$work/unknown" -B "$work/unknown/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
    >"$work/unknown.log" 2>&1
check_that "an unknown component is refused, by name" \
    grep -q "has no component Gadgets" "$work/unknown.log"
finish
