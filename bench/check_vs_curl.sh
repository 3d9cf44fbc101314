#!/usr/bin/env bash
# quorvane-check beside curl against the loopback demo server: wall time from start to exit
# and peak RSS, each tool run RUNS times in turn within the same run of this script.
#
#   bench/check_vs_curl.sh [BUILD_DIR]      (default build/; RUNS=21)
#
# curl fetches the same page with the same credentials and throws it away; quorvane-check
# fetches, evaluates and prints its line. Wall time is taken around /usr/bin/time -v, which
# reports the peak RSS; both tools are measured the same way. Prints the medians, the ratio
# and the targets (at most 2x curl's time, at most 15 MB).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench_lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-21}
check=$build/quorvane-check
demo_server=$build/quorvane_demo_server
page=$root/tests/data/demo_traffic.html
for f in "$check" "$demo_server"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 1; }
done
for tool in curl /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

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

mkdir -p "$work/home/.config"
# A limit too high for a warning: the check ends with OK.
"$demo_server" --page "$page" --ini "$work/Quorvane.INI" --limit 1000000 >"$work/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 200); do grep -q '^http://' "$work/server.txt" 2>/dev/null && break; sleep 0.05; done
url=$(grep -m1 '^http://' "$work/server.txt") || { cat "$work/server.txt" >&2; exit 1; }
read -r login password < <(sed -n 's/^Login: \(.*\)  Passwort: \(.*\)$/\1 \2/p' "$work/server.txt")

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset DISPLAY WAYLAND_DISPLAY http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY
# The check must work before it is timed.
"$check" --ini "$work/Quorvane.INI" || { echo "quorvane-check failed" >&2; exit 1; }
: >"$work/curl.txt"
: >"$work/check.txt"
for _ in $(seq "$runs"); do
    measure_tool curl -s -f -u "$login:$password" "$url" >>"$work/curl.txt"
    measure_tool "$check" --ini "$work/Quorvane.INI" >>"$work/check.txt"
done

printf '%-16s %14s %14s %14s %14s\n' tool median_wall_ms min_wall_ms median_cpu_ms peak_rss_MB
for tool in curl check; do
    wall=$(awk '{ print $1 }' "$work/$tool.txt" | median)
    least=$(awk '{ print $1 }' "$work/$tool.txt" | sort -n | head -1)
    rss=$(awk '{ print $2 }' "$work/$tool.txt" | median)
    cpu=$(awk '{ print $3 }' "$work/$tool.txt" | median)
    name=$([ "$tool" = check ] && echo quorvane-check || echo curl)
    printf '%-16s %14.1f %14.1f %14.0f %14.1f\n' "$name" "$(awk -v u="$wall" 'BEGIN { print u / 1000 }')" \
        "$(awk -v u="$least" 'BEGIN { print u / 1000 }')" "$cpu" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')"
    eval "${tool}_wall=$wall ${tool}_rss=$rss"
done
awk -v c="$check_wall" -v u="$curl_wall" -v r="$check_rss" 'BEGIN {
    printf "quorvane-check / curl: %.2fx (target at most 2x); peak RSS %.1f MB (target at most 15 MB)\n",
        c / u, r / 1024 }'
