#!/usr/bin/env bash
# The Windows program, cross-built here and tested under Wine.
#
#   scripts/windows.sh build   # make windows: build-windows/quorvane.exe, quorvane-check.exe
#   scripts/windows.sh test    # make test-windows: the Windows tests and the program under Wine
#
# The static Qt and libcurl come from scripts/build-qt-mingw.sh, which runs first when its cache
# is missing (on a fresh machine that takes about 2.5 hours; later runs reuse the cache).
# Environment: QUORVANE_CACHE_DIR, QUORVANE_QT_MINGW_DIR, QUORVANE_CURL_MINGW_DIR as there;
# JOBS (parallel jobs, default nproc); QUORVANE_WINDOWS_SHOTS (a folder that keeps the
# screenshots of the test run).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=${1:-build}
cache_dir=${QUORVANE_CACHE_DIR:-$HOME/.cache/quorvane}
qt_prefix=${QUORVANE_QT_MINGW_DIR:-$cache_dir/qt-6.4.2-mingw}
curl_prefix=${QUORVANE_CURL_MINGW_DIR:-$cache_dir/curl-mingw}
build=$root/build-windows
jobs=${JOBS:-$(nproc)}

say() { printf '[windows %s] %s\n' "$(date +%H:%M:%S)" "$*"; }
die() {
    say "FAILED: $*" >&2
    exit 1
}

# Windows-only tools; the Linux ones (rsvg-convert among them) come with install-deps.sh.
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    librsvg2-bin python3)
test_packages=(wine wine64 xvfb xauth xdotool x11-utils imagemagick)

install_missing() {
    local need=() p sudo_cmd=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
    done
    [ ${#need[@]} -eq 0 ] && return 0
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    say "installing from Debian: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
}

build_windows() {
    bash scripts/install-deps.sh
    install_missing "${packages[@]}"
    local steps=()
    [ -f "$qt_prefix/.quorvane-qtbase-stamp" ] || steps+=(qtbase)
    [ -f "$curl_prefix/.quorvane-curl-stamp" ] || steps+=(curl)
    if [ ${#steps[@]} -gt 0 ]; then
        say "no cached ${steps[*]} for Windows: building it (the first time takes hours)"
        bash scripts/build-qt-mingw.sh "${steps[@]}"
    fi
    local launcher=()
    command -v ccache >/dev/null \
        && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >"$build.configure.log" 2>&1 \
        || { tail -30 "$build.configure.log" >&2; die "configure failed"; }
    cmake --build "$build" -j "$jobs" --target quorvane quorvane-check "$@"
    local exe
    for exe in quorvane.exe quorvane-check.exe; do
        say "$exe: $(du -h "$build/$exe" | cut -f1) ($(stat -c %s "$build/$exe") bytes)"
    done
    # Self-contained: nothing but Windows' own DLLs.
    local imports
    imports=$(x86_64-w64-mingw32-objdump -p "$build/quorvane.exe" | sed -n 's/^\s*DLL Name: //p' \
        | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
    say "quorvane.exe imports: $imports"
    if grep -qiE 'qt6|libstdc|libgcc|pthread|curl' <<<"$imports"; then
        die "quorvane.exe needs a DLL that should be linked in"
    fi
}

case "$mode" in
build)
    build_windows
    ;;
test)
    build_windows windows_tests
    install_missing "${test_packages[@]}"
    # The loopback statistics server of the end-to-end run is the Linux one.
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$jobs" --target quorvane_demo_server
    work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    xvfb-run -a -n $((100 + $$ % 800)) -s "-noreset -screen 0 1280x1024x24" \
        bash scripts/windows_wine_session.sh "$work" "$build" "$root/build/quorvane_demo_server"
    ;;
*)
    die "unknown mode $mode (build or test)"
    ;;
esac
