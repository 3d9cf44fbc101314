#!/usr/bin/env bash
# Installs from Debian's packages whatever building, running and testing Quorvane needs and
# is not there yet. Does nothing when everything is installed.
set -euo pipefail

build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
    qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libqt6opengl6-dev
    libxkbcommon-dev qt6-translations-l10n)
# Screens for the window tests, screenshots, fuzzing and benchmarks; no recommends needed.
# desktop-file-validate and GLib's Python binding check the autostart entries the program
# writes; DejaVu is the desktop font the caption tests measure with.
test_packages=(xvfb xauth libgl1-mesa-dri openbox trayer xdotool imagemagick clang
    libclang-rt-14-dev libbenchmark-dev desktop-file-utils python3-gi fonts-dejavu-core)

missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

need_build=$(missing "${build_packages[@]}")
need_test=$(missing "${test_packages[@]}")
[ -z "$need_build$need_test" ] && exit 0

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
# shellcheck disable=SC2086
[ -z "$need_build" ] || "${sudo_cmd[@]}" apt-get install -y -qq $need_build
# shellcheck disable=SC2086
[ -z "$need_test" ] || "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends $need_test
