#!/usr/bin/env bash
# quorvane-check beside its peer check_curl (Debian's monitoring plugins: fetch the page and
# match a string), curl (fetch only) and a minimal Qt Core program, against the loopback demo
# server, run for run within one run of this script (bench/run_for_run.py): medians of wall
# time, CPU time (user + system, from the kernel's accounting of each child) and peak RSS.
#
#   bench/check_vs_peers.sh [BUILD_DIR]     (default build/; RUNS=21)
#   INSTRUCTIONS=1 bench/check_vs_peers.sh  also counts each tool's instructions once
#                                           (valgrind --tool=callgrind; slow)
#
# check_curl comes from monitoring-plugins-standard, which the script installs when it is
# missing (with liburiparser1, which check_curl needs but the package only recommends); it is
# not needed by `make test`. quorvane-check runs with its history on (a file in the script's
# own home) and once more with --no-history.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-21}
check=$build/quorvane-check
demo_server=$build/quorvane_demo_server
minimal=$build/minimal_core
page=$root/tests/data/demo_traffic.html
check_curl=/usr/lib/nagios/plugins/check_curl
for f in "$check" "$demo_server" "$minimal"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 1; }
done
for tool in curl python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
# It prints its version and ends with 3 (UNKNOWN); without it, or without a library it needs,
# it prints nothing.
check_curl_works() { [[ $("$check_curl" --version 2>/dev/null || true) == check_curl* ]]; }
if ! check_curl_works; then
    echo "installing check_curl (monitoring-plugins-standard, liburiparser1)" >&2
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y --no-install-recommends monitoring-plugins-standard \
        liburiparser1 >&2
    check_curl_works || { echo "check_curl does not run" >&2; exit 1; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-check-bench.XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home/.config" "$work/home/.local/share"
# A limit too high for a warning: the check ends with OK.
"$demo_server" --page "$page" --ini "$work/Quorvane.INI" --limit 1000000 >"$work/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 200); do grep -q '^http://' "$work/server.txt" 2>/dev/null && break; sleep 0.05; done
url=$(grep -m1 '^http://' "$work/server.txt") || { cat "$work/server.txt" >&2; exit 1; }
read -r login password < <(sed -n 's/^Login: \(.*\)  Passwort: \(.*\)$/\1 \2/p' "$work/server.txt")
authority=${url#http://}
authority=${authority%%/*}
path=/${url#http://*/}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset DISPLAY WAYLAND_DISPLAY http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY
tools=(
    "quorvane-check=$check --ini $work/Quorvane.INI"
    "quorvane-check--no-history=$check --ini $work/Quorvane.INI --no-history"
    "check_curl=$check_curl -I ${authority%:*} -p ${authority##*:} -u $path -a $login:$password -s Traffic-Auswertung"
    "curl=curl -s -f -o /dev/null -u $login:$password $url"
    "minimal-QCoreApplication=$minimal"
)
# Each must work before it is timed (and the history file exists before the first timed run).
for entry in "${tools[@]}"; do
    # shellcheck disable=SC2086
    ${entry#*=} >/dev/null || { echo "failed: ${entry#*=}" >&2; exit 1; }
done

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
python3 "$root/bench/run_for_run.py" "$runs" "${tools[@]}" >"$work/medians.txt"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "load average before: $load_before; after: $load_after; medians of $runs runs each, run for run"
echo
echo "| tool | wall ms (median) | wall ms (least) | CPU ms | peak RSS MB | wall / check_curl | CPU / check_curl |"
echo "|---|---|---|---|---|---|---|"
peer_wall=$(awk '$1 == "check_curl" { print $2 }' "$work/medians.txt")
peer_cpu=$(awk '$1 == "check_curl" { print $4 }' "$work/medians.txt")
awk -v w="$peer_wall" -v c="$peer_cpu" '{
    printf "| %s | %s | %s | %s | %s | %.2f× | %.2f× |\n", $1, $2, $3, $4, $5, $2 / w, $4 / c }' \
    "$work/medians.txt"
echo
awk -v w="$peer_wall" '$1 == "quorvane-check" {
    printf "targets: quorvane-check wall at most check_curl'"'"'s (now %.2f×), peak RSS at most 15 MB (now %s MB), history on\n",
        $2 / w, $5 }' "$work/medians.txt"

if [ -n "${INSTRUCTIONS:-}" ]; then
    command -v valgrind >/dev/null || { echo "missing: valgrind" >&2; exit 1; }
    echo
    echo "| tool | instructions (callgrind, one run, dynamic loader included) |"
    echo "|---|---|"
    for entry in "${tools[@]}"; do
        # shellcheck disable=SC2086
        count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null ${entry#*=} 2>&1 >/dev/null \
            | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
        echo "| ${entry%%=*} | $count |"
    done
fi
