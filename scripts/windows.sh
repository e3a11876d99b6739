#!/usr/bin/env bash
# The demonstration for Windows. Builds Qt's base for Windows once, from Debian's own source
# package, with mingw-w64 (kept in build/windows-qt/ and reused after: minutes on many cores,
# about half an hour on two); then the demonstration and its Widgets tests; runs the tests
# under Wine on Qt's offscreen platform, takes a screenshot of the window under Wine in a
# private X server, and zips SliderExample.exe with the DLLs it needs.
# Usage: scripts/windows.sh
#   → build/windows-widgets/SliderExample-windows.zip and build/windows-widgets/window.png
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh windows
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

qt_dir=$root/build/windows-qt
qt=$qt_dir/prefix
if [[ ! -f $qt/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    echo "== Qt for Windows: source"
    mkdir -p "$qt_dir"
    cd "$qt_dir"
    if ! apt-get source --download-only qt6-base >source.log 2>&1; then
        # Debian's source packages come from the same mirrors as its binary ones.
        for list in /etc/apt/sources.list.d/*.sources; do
            [[ -f $list ]] && grep -q '^Types: deb$' "$list" || continue
            sed 's/^Types: deb$/Types: deb-src/' "$list" |
                "${as_root[@]}" tee "/etc/apt/sources.list.d/source-of-$(basename "$list")" >/dev/null
        done
        "${as_root[@]}" apt-get update -qq
        apt-get source --download-only qt6-base >source.log 2>&1
    fi
    rm -rf source
    dpkg-source -x --no-check qt6-base_*.dsc source >extract.log
    echo "== Qt for Windows: build"
    # Its base only, without what Debian's source lacks for Windows or the program needs not.
    rm -rf build && mkdir build && cd build
    ../source/configure -prefix "$qt" -release -xplatform win32-g++ -qt-host-path /usr \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-glib -no-zstd \
        -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
        -qt-doubleconversion -no-feature-sql -no-feature-network -no-feature-printsupport \
        -no-feature-concurrent -no-feature-xml -no-feature-tabletevent \
        -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        >configure.log 2>&1 ||
        { tail -40 configure.log; exit 1; }
    cmake --build . --parallel "$(nproc)" >build.log 2>&1 || { tail -40 build.log; exit 1; }
    cmake --install . >install.log
    cd "$root"
fi

echo "== the demonstration for Windows"
build=$root/build/windows-widgets
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DSLIDER_WITH_QUICK=OFF -DSLIDER_BUILD_BENCHMARKS=OFF \
    -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# Qt's DLLs and the plugins of the platforms it may open beside the programs.
cp "$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll "$qt"/bin/Qt6Test.dll \
    "$build/bin/"
mkdir -p "$build/bin/platforms"
cp "$qt"/plugins/platforms/qwindows.dll "$qt"/plugins/platforms/qoffscreen.dll \
    "$build/bin/platforms/"

echo "== its tests under Wine"
source scripts/wine.sh
session_dir=""
xvfb=""
trap 'stop_wine; [[ -n $xvfb ]] && kill "$xvfb"; [[ -n $session_dir ]] && rm -rf "$session_dir"' EXIT
start_wine "$build"
ctest --test-dir "$build" --parallel "$(nproc)" --output-on-failure

echo "== its window under Wine"
# Wine's desktop, started by the tests without a display, would keep the window off screen.
stop_wine
session_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session_dir/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $session_dir/display ]] && break; sleep 0.05; done
DISPLAY=":$(cat "$session_dir/display")"
export DISPLAY
wine "$build/bin/SliderExample.exe" >"$build/window.log" 2>&1 &
program=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tarvello$' | head -n 1)
[[ -n $window ]] || { cat "$build/window.log"; echo "no window under Wine" >&2; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$build/window.png"
# A press held below the first slider's handle sends it down, as on Linux.
handle_top() {
    convert "$1" -crop "1x${HEIGHT}+57+0" +repage txt:- |
        awk -F'[,: ]+' '/#FFFF00/ && !found { print $2; found = 1 }'
}
before=$(handle_top "$build/window.png")
xdotool mousemove "$((X + 57))" "$((Y + 200))" mousedown 1 sleep 1.5 mouseup 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$build/pressed.png"
after=$(handle_top "$build/pressed.png")
echo "the first slider's handle: at $before before the press, at $after after it"
[[ -n $before && -n $after && $after -gt $before ]] || { echo "the press moved nothing" >&2; exit 1; }
# Wine ends the program with its session.
stop_wine
wait "$program" || true

echo "== the zip"
package=$build/SliderExample-windows
rm -rf "$package" "$package.zip"
mkdir -p "$package/platforms"
cp "$build"/bin/SliderExample.exe "$build"/bin/Qt6Core.dll "$build"/bin/Qt6Gui.dll \
    "$build"/bin/Qt6Widgets.dll "$build"/bin/libstdc++-6.dll "$build"/bin/libgcc_s_seh-1.dll \
    "$build"/bin/libwinpthread-1.dll "$package/"
cp "$build"/bin/platforms/qwindows.dll "$package/platforms/"
(cd "$build" && zip -qr SliderExample-windows.zip SliderExample-windows)
echo "$package.zip"
echo "$build/window.png"
