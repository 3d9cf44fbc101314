#!/usr/bin/env bash
# Cross-builds, once, what the Windows program links statically: Qt 6.4.2 (qtbase, qtcharts)
# and libcurl with Schannel, for x86_64-w64-mingw32, from Debian's own source packages, into a
# cache folder outside the repository. Each part carries a stamp file and is skipped when it is
# there, so a second run costs seconds.
#
#   scripts/build-qt-mingw.sh            # everything that is missing
#   scripts/build-qt-mingw.sh qt curl    # only these steps (qtbase, charts, curl; qt = both Qt)
#
# Environment:
#   QUORVANE_CACHE_DIR     cache root               (default ~/.cache/quorvane)
#   QUORVANE_QT_MINGW_DIR  the static Qt            (default $QUORVANE_CACHE_DIR/qt-6.4.2-mingw)
#   QUORVANE_CURL_MINGW_DIR the static libcurl      (default $QUORVANE_CACHE_DIR/curl-mingw)
#   QUORVANE_JOBS          parallel compile jobs    (default: nproc)
#   QUORVANE_KEEP_BUILD=1  keep the build trees after a successful install
#
# Debian ships host Qt tools (moc, rcc, uic, syncqt.pl) of exactly one version; the cross build
# uses them through -qt-host-path, so the Qt source fetched here is pinned to that very package
# version and the script stops when the two differ.
set -euo pipefail

started=$(date +%s)
step_started=$started

cache_dir=${QUORVANE_CACHE_DIR:-$HOME/.cache/quorvane}
qt_prefix=${QUORVANE_QT_MINGW_DIR:-$cache_dir/qt-6.4.2-mingw}
curl_prefix=${QUORVANE_CURL_MINGW_DIR:-$cache_dir/curl-mingw}
src_dir=$cache_dir/src
work_dir=$cache_dir/build
jobs=${QUORVANE_JOBS:-$(nproc)}
qt_version=6.4.2
target=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(qtbase charts curl)

elapsed() {
    local s=$(($(date +%s) - $1))
    printf '%dh %02dm %02ds' $((s / 3600)) $((s % 3600 / 60)) $((s % 60))
}
say() { printf '[build-qt-mingw %s] %s\n' "$(date +%H:%M:%S)" "$*"; }
die() {
    say "FAILED: $*" >&2
    exit 1
}
wants() {
    local s
    for s in "${steps[@]}"; do
        [ "$s" = "$1" ] && return 0
        [ "$s" = qt ] && { [ "$1" = qtbase ] || [ "$1" = charts ]; } && return 0
    done
    return 1
}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# --- Debian packages ------------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools qt6-base-dev qt6-base-dev-tools cmake ninja-build perl python3 dpkg-dev
    make xz-utils wine xvfb xauth)

missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

install_packages() {
    local need
    need=$(missing_packages "${packages[@]}")
    if [ -n "$need" ]; then
        say "installing from Debian: ${need//$'\n'/ }"
        export DEBIAN_FRONTEND=noninteractive
        "${sudo_cmd[@]}" apt-get update -qq
        # shellcheck disable=SC2086
        "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends $need
    fi
}

# apt-get source needs a deb-src entry for Debian's main archive; images often come without.
ensure_deb_src() {
    local files=() f
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    # One-line form: "deb-src [options] URI bookworm main"; deb822 form: "Types: ... deb-src".
    if [ ${#files[@]} -gt 0 ] \
        && grep -qsE '^[[:space:]]*(deb-src[[:space:]].*debian.*bookworm.*main|Types:.*deb-src)' \
            "${files[@]}"; then
        # The entry is there; its index may not be yet (an entry added by hand, no update).
        apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' \
            || "${sudo_cmd[@]}" apt-get update -qq
        return 0
    fi
    say "adding a deb-src entry for Debian 12's main archive"
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quorvane-deb-src.sources >/dev/null <<'EOF'
# Added by Quorvane's scripts/build-qt-mingw.sh: source packages for the Windows cross build.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo_cmd[@]}" apt-get update -qq
}

# Fetches and unpacks one source package (patches applied) into $src_dir, unless it is there.
# Prints the unpacked folder.
fetch_source() {
    local package=$1 version=$2 upstream folder
    upstream=${version#*:}
    upstream=${upstream%-*}
    folder=$src_dir/$package-$upstream
    if [ ! -f "$folder/.quorvane-unpacked" ]; then
        mkdir -p "$src_dir"
        say "fetching Debian source $package=$version" >&2
        (cd "$src_dir" && apt-get source -qq --download-only "$package=$version" >&2) \
            || die "apt-get source $package=$version failed (is the archive reachable?)"
        rm -rf "$folder"
        (cd "$src_dir" && dpkg-source -q -x "${package}_${version#*:}.dsc" "$folder" >&2) \
            || die "dpkg-source -x ${package}_${version#*:}.dsc failed"
        touch "$folder/.quorvane-unpacked"
    fi
    echo "$folder"
}

# The toolchain the Qt and curl builds use. It lives in the cache, so the installed Qt's
# qt.toolchain.cmake (which chain-loads it) keeps working whatever happens to the repository.
write_build_toolchain() {
    local file=$qt_prefix/mingw-w64-build-toolchain.cmake
    mkdir -p "$qt_prefix"
    # Rewritten only when it changes: every CMake build tree that used it depends on its date.
    cat >"$file.new" <<EOF
# Written by Quorvane's scripts/build-qt-mingw.sh; chain-loaded by lib/cmake/Qt6/qt.toolchain.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${target}-g++-posix)
set(CMAKE_RC_COMPILER ${target}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${target} "${qt_prefix}" "${curl_prefix}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
    if cmp -s "$file.new" "$file"; then
        rm "$file.new"
    else
        mv "$file.new" "$file"
    fi
}

check_host_qt() {
    local tools dev moc
    tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    dev=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    [ "$tools" = "$dev" ] || die "qt6-base-dev-tools $tools and qt6-base-dev $dev differ"
    moc=$(/usr/lib/qt6/libexec/moc -v | awk '{print $2}')
    [ "$moc" = "$qt_version" ] || die "the host moc is $moc, this build needs $qt_version"
    case $tools in
        "$qt_version"+* | "$qt_version"-*) ;;
        *) die "Debian's host Qt is $tools, not $qt_version" ;;
    esac
    echo "$tools"
}

# --- qtbase ---------------------------------------------------------------------------------
build_qtbase() {
    local stamp=$qt_prefix/.quorvane-qtbase-stamp host_version src build
    if [ -f "$stamp" ]; then
        say "qtbase: cached in $qt_prefix ($(cat "$stamp"))"
        return 0
    fi
    host_version=$(check_host_qt)
    say "qtbase: host tools are qt6-base-dev-tools $host_version; fetching the same source"
    src=$(fetch_source qt6-base "$host_version")
    local source_version
    source_version=$(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/.cmake.conf")
    [ "$source_version" = "$qt_version" ] \
        || die "qt6-base source is $source_version, the host tools are $qt_version"

    write_build_toolchain
    build=$work_dir/qtbase
    rm -rf "$build"
    mkdir -p "$build"
    say "qtbase: configuring (static, Core Gui Widgets Network Test, windows platform plugin)"
    # Only what Quorvane uses. Debian's +dfsg tarball lacks src/3rdparty/wintab (tablet events in
    # the windows plugin) and sqlite, so those features stay off; OpenGL, D-Bus, SQL, printing,
    # XML, Concurrent and Vulkan are not used. Every third-party library is Qt's bundled copy.
    # DirectWrite 3 goes with Direct2D: without it Qt Gui lacks the font database the platform
    # plugin names, and no program links.
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-build-toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
        -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF \
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_directwrite3=OFF \
        -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_openssl=OFF -DFEATURE_gssapi=OFF -DFEATURE_brotli=OFF \
        -DFEATURE_glib=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_system_libb2=OFF \
        -DFEATURE_widgets=ON -DFEATURE_network=ON -DFEATURE_testlib=ON -DFEATURE_schannel=ON \
        >"$build/configure.log" 2>&1 || {
        tail -40 "$build/configure.log" >&2
        die "qtbase configure failed, see $build/configure.log"
    }
    # Qt writes its feature summary beside the build; keep it with the installed Qt.
    cp "$build/config.summary" "$qt_prefix/qtbase-config.summary" 2>/dev/null || true
    say "qtbase: building with $jobs jobs"
    cmake --build "$build" --parallel "$jobs" || die "qtbase build failed (log above)"
    say "qtbase: installing into $qt_prefix"
    cmake --install "$build" >"$build/install.log" || die "qtbase install failed"
    echo "qt6-base $host_version, built $(date -u +%Y-%m-%dT%H:%MZ) in $(elapsed "$step_started")" \
        >"$stamp"
    [ "${QUORVANE_KEEP_BUILD:-0}" = 1 ] || rm -rf "$build"
    say "qtbase: done in $(elapsed "$step_started")"
}

# --- qtcharts -------------------------------------------------------------------------------
build_charts() {
    local stamp=$qt_prefix/.quorvane-charts-stamp version src build
    if [ -f "$stamp" ]; then
        say "qtcharts: cached in $qt_prefix ($(cat "$stamp"))"
        return 0
    fi
    [ -f "$qt_prefix/.quorvane-qtbase-stamp" ] || die "qtcharts needs qtbase first"
    version=$(apt-cache showsrc qt6-charts | sed -n 's/^Version: //p' | grep "^$qt_version" \
        | head -1)
    [ -n "$version" ] || die "no qt6-charts $qt_version source package known to apt"
    # The archive this machine reaches has answered 404 for qt6-charts' tarballs while serving
    # qt6-base's. Without Qt Charts the rest is still worth having, so a source that cannot be
    # fetched is a warning (no stamp: the next run tries again); QUORVANE_REQUIRE_CHARTS=1
    # makes it an error. A source that was fetched and fails to build is always an error.
    if ! src=$(fetch_source qt6-charts "$version"); then
        [ "${QUORVANE_REQUIRE_CHARTS:-0}" = 1 ] && die "no Qt Charts source"
        say "WARNING: qtcharts skipped: the source package qt6-charts=$version could not be" \
            "fetched; the Windows Qt has no Qt Charts" >&2
        return 0
    fi
    build=$work_dir/qtcharts
    rm -rf "$build"
    mkdir -p "$build"
    say "qtcharts: configuring against the static qtbase"
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        >"$build/configure.log" 2>&1 || {
        tail -40 "$build/configure.log" >&2
        die "qtcharts configure failed, see $build/configure.log"
    }
    say "qtcharts: building with $jobs jobs"
    cmake --build "$build" --parallel "$jobs" || die "qtcharts build failed (log above)"
    cmake --install "$build" >"$build/install.log" || die "qtcharts install failed"
    echo "qt6-charts $version, built $(date -u +%Y-%m-%dT%H:%MZ) in $(elapsed "$step_started")" \
        >"$stamp"
    [ "${QUORVANE_KEEP_BUILD:-0}" = 1 ] || rm -rf "$build"
    say "qtcharts: done in $(elapsed "$step_started")"
}

# --- libcurl --------------------------------------------------------------------------------
build_curl() {
    local stamp=$curl_prefix/.quorvane-curl-stamp version src build
    if [ -f "$stamp" ]; then
        say "libcurl: cached in $curl_prefix ($(cat "$stamp"))"
        return 0
    fi
    # The version Debian ships for Linux, so both builds speak the same libcurl.
    version=$(apt-cache showsrc curl | sed -n 's/^Version: //p' | sort -V | tail -1)
    [ -n "$version" ] || die "no curl source package known to apt"
    src=$(fetch_source curl "$version")
    write_build_toolchain
    build=$work_dir/curl
    rm -rf "$build"
    mkdir -p "$build"
    say "libcurl: configuring $version (static, Schannel, HTTP/HTTPS only, no other libraries)"
    # Schannel is Windows' own TLS: no OpenSSL to ship, and the system's certificate store.
    # Everything that would pull in another library (zlib, brotli, zstd, nghttp2, libidn2,
    # libpsl, libssh) is off, and so is every protocol but HTTP(S).
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-build-toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$curl_prefix" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
        -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_MBEDTLS=OFF \
        -DCURL_USE_BEARSSL=OFF -DCURL_USE_WOLFSSL=OFF -DCURL_USE_NSS=OFF \
        -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_GSSAPI=OFF \
        -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_NGTCP2=OFF \
        -DUSE_QUICHE=OFF -DUSE_MSH3=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF \
        -DCURL_USE_LIBPSL=OFF -DENABLE_UNIX_SOCKETS=OFF \
        -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON \
        -DENABLE_MANUAL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
        >"$build/configure.log" 2>&1 || {
        tail -40 "$build/configure.log" >&2
        die "libcurl configure failed, see $build/configure.log"
    }
    say "libcurl: building with $jobs jobs"
    cmake --build "$build" --parallel "$jobs" || die "libcurl build failed (log above)"
    cmake --install "$build" >"$build/install.log" || die "libcurl install failed"
    echo "curl $version, built $(date -u +%Y-%m-%dT%H:%MZ) in $(elapsed "$step_started")" \
        >"$stamp"
    [ "${QUORVANE_KEEP_BUILD:-0}" = 1 ] || rm -rf "$build"
    say "libcurl: done in $(elapsed "$step_started")"
}

# --- main -----------------------------------------------------------------------------------
say "cache: $cache_dir; Qt: $qt_prefix; libcurl: $curl_prefix; steps: ${steps[*]}"
install_packages
ensure_deb_src

failed=()
for step in qtbase charts curl; do
    wants "$step" || continue
    step_started=$(date +%s)
    # Each step in a subshell: a failing one is reported and the others still run. Not as an
    # `if` condition, where bash would ignore set -e inside the subshell.
    set +e
    (
        set -e
        "build_$step"
    )
    status=$?
    set -e
    [ $status -eq 0 ] || failed+=("$step")
done

size() { [ -d "$1" ] && du -sh "$1" | cut -f1 || echo "-"; }
say "total time $(elapsed "$started"); Qt $(size "$qt_prefix"), libcurl $(size "$curl_prefix")"
if [ ${#failed[@]} -gt 0 ]; then
    say "failed steps: ${failed[*]}" >&2
    exit 1
fi
