#!/usr/bin/env bash
# Installs from Debian's packages whatever building, running and testing Quorvane needs and
# is not there yet. Does nothing when everything is installed. With --deb also the tools of
# `make deb` and `make test-deb`, which `make test` does not need.
set -euo pipefail

build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
    qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libqt6opengl6-dev
    libxkbcommon-dev libxcb1-dev qt6-translations-l10n libcurl4-openssl-dev libssl-dev qt6-wayland
    qt6-svg-dev help2man locales librsvg2-bin libqt6sql6-sqlite qtkeychain-qt6-dev ccache
    clang-format)
# (qt6-wayland lets the program run natively on Wayland desktops; rsvg-convert renders the
# program icon into PNGs and the Windows .ico where Qt SVG is missing; locales holds the German
# locale source the build compiles for help2man's German man page; libqt6sql6-sqlite is Qt
# SQL's SQLite driver, which keeps the history of checks; QtKeychain keeps the password in the
# desktop's keyring; ccache keeps
# compiled objects between builds; clang-format checks the sources' form in ctest.)
# Screens for the window tests (X, and weston as a headless Wayland compositor), a window
# manager that frames windows, X tools to look at windows, screenshots, fuzzing and
# benchmarks (curl for bench/check_vs_peers.sh, GNU time for bench/measure_table.sh, groff for
# the man page check);
# openssl makes the test CA and certificates of the HTTPS tests; the accessibility bus with
# its Python client, the two validators of the desktop metadata, GLib's Python binding for
# the autostart entries' Exec lines, and DejaVu, the desktop font the caption tests measure with;
# for the headless check: promtool (prometheus) reads its metrics, icinga2 and
# systemd-analyze (systemd) verify the README's examples, man-db's man shows the man pages; a
# real keyring (gnome-keyring-daemon on the test's own dbus-run-session bus) and secret-tool to
# read back what the program stored there; python3 runs the check of the layers; Debian's
# webalizer and awstats write the statistics pages the format tests read (from an access log of
# the test's own). No recommends needed.
test_packages=(python3 openssl xvfb xauth x11-utils libgl1-mesa-dri openbox trayer xdotool weston
    imagemagick clang libclang-rt-14-dev libbenchmark-dev curl time groff-base dbus-daemon
    at-spi2-core python3-pyatspi appstream desktop-file-utils python3-gi fonts-dejavu-core
    prometheus icinga2 systemd man-db gnome-keyring libsecret-tools webalizer awstats)
# debhelper builds the packages, lintian checks them.
deb_packages=(debhelper lintian)
[ "${1:-}" = --deb ] || deb_packages=()

missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

need_build=$(missing "${build_packages[@]}")
need_test=$(missing "${test_packages[@]}" "${deb_packages[@]}")
[ -z "$need_build$need_test" ] && exit 0

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
# shellcheck disable=SC2086
[ -z "$need_build" ] || "${sudo_cmd[@]}" apt-get install -y -qq $need_build
# shellcheck disable=SC2086
[ -z "$need_test" ] || "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends $need_test
