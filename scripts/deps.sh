#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, only those that are missing.
# Usage: scripts/deps.sh build|test|plot|package|windows
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland qt6-declarative-dev
    qml6-module-qtquick qml6-module-qtqml-workerscript fonts-dejavu-core libtomlplusplus-dev
    libpulse-dev liblo-dev libpipewire-0.3-dev)
test_packages=(libgtest-dev libbenchmark-dev qt6-base-private-dev xvfb xauth xdotool imagemagick clang libclang-rt-14-dev
    strace desktop-file-utils clang-format shellcheck weston netcat-openbsd x11-xserver-utils
    libx11-dev libxcb1-dev gnuplot-nox appstream man-db dpkg-dev lintian
    pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils python3 pavucontrol-qt pavucontrol libxtst-dev
    dbus at-spi2-core python3-pyatspi liblo-tools ardour systemd procps cage xwayland
    xserver-xorg-core xserver-xorg-video-dummy xserver-xorg-dev
    g++-mingw-w64-x86-64-posix wine wine64 googletest)

case "${1:-}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    plot) wanted=(gnuplot-nox) ;;
    package) wanted=("${build_packages[@]}" dpkg-dev) ;;
    windows) wanted=(cmake ninja-build qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix
        wine wine64 googletest dpkg-dev perl xvfb xauth xdotool imagemagick zip) ;;
    *)
        echo "usage: $0 build|test|plot|package|windows" >&2
        exit 2
        ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || {
        echo "error: missing packages (${missing[*]}) and no sudo to install them" >&2
        exit 1
    }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
