#!/usr/bin/env bash
# Every row of the performance table in one run. Each contender is measured in turn with its
# anchor, run for run, so that the machine's load weighs on both alike:
#   - idle RSS, wake-ups per second while idle, and CPU time until the window is visible: the
#     program (2D chart, fields filled) beside a minimal Qt window, on a virtual screen;
#   - quorvane-check beside curl against the loopback demo server, on the demo page and on a
#     generated page of 33 MB: wall time, CPU time and peak RSS;
#   - the evaluation alone on a page of that size (bench_evaluation);
#   - the chart fill of 32,767 months beside that of 12 (bench_chart_fill, which measures
#     the 12 months in the same process right before).
#
#   bench/measure_table.sh [BUILD_DIR]     (default build/; RUNS=5 window runs each,
#                                           CHECK_RUNS=11 check runs each)
#
# CPU times come from the kernel's accounting in 10 ms steps; the wall times of the check
# follow the machine's load, which is printed before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench_lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-5}
check_runs=${CHECK_RUNS:-11}
# About 33 MB of page: the generated rows run a little longer than asked for.
big_chars=${BIG_PAGE_CHARS:-31100000}
program=$build/quorvane
minimal=$build/minimal_window
check=$build/quorvane-check
demo_server=$build/quorvane_demo_server
make_page=$build/make_statistics_page
bench_chart=$build/bench_chart_fill
bench_evaluation=$build/bench_evaluation
page=$root/tests/data/demo_traffic.html
for f in "$program" "$minimal" "$check" "$demo_server" "$make_page" "$bench_chart" \
    "$bench_evaluation"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 1; }
done
for tool in Xvfb xdotool curl /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-table.XXXXXX")
xvfb_pid=
app_pid=
servers=()
cleanup() {
    for pid in $app_pid "${servers[@]}" $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

column() { awk -v c="$1" '{ print $c }' "$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

load_before=$(load)

# --- The demo server: one for the whole run; the program's and the check's INI point at it.
start_server() { # page ini log
    "$demo_server" --page "$1" --ini "$2" --limit 1000000 >"$3" 2>&1 &
    servers+=($!)
    for _ in $(seq 400); do grep -q '^http://' "$3" 2>/dev/null && break; sleep 0.05; done
    grep -q '^http://' "$3" || { cat "$3" >&2; exit 1; }
}
start_server "$page" "$work/Quorvane.INI" "$work/server.txt"
"$make_page" "$work/big.html" "$big_chars"
big_bytes=$(stat -c %s "$work/big.html")
start_server "$work/big.html" "$work/big.INI" "$work/big-server.txt"

# --- The windows.
# One window run: prints "cpu_at_shown_ms idle_rss_kb wakeups_per_s".
measure_window() { # variant run
    local dir=$work/$1-$2 binary=$minimal
    mkdir -p "$dir/app" "$dir/home/.config" "$dir/run"
    chmod 700 "$dir/run"
    if [ "$1" = program ]; then
        copy_program "$build" "$dir/app"
        cp "$work/Quorvane.INI" "$dir/app/"
        binary=$dir/app/quorvane
    fi
    HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/run \
        "$binary" >"$dir/out.log" 2>&1 &
    app_pid=$!
    local window=
    for _ in $(seq 4000); do
        window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.002
    done
    local cpu=
    [ -n "$window" ] && cpu=$(cpu_ms "$app_pid")
    if [ -z "$window" ]; then
        echo "no window: $1" >&2
        cat "$dir/out.log" >&2
    else
        sleep 3
        local rss before after
        rss=$(rss_kb "$app_pid")
        before=$(switches "$app_pid")
        sleep 5
        after=$(switches "$app_pid")
        echo "$cpu $rss $(awk -v d="$((after - before))" 'BEGIN { printf "%.1f", d / 5 }')"
    fi
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    [ -n "$window" ]
}

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
start_screen
: >"$work/minimal.txt"
: >"$work/program.txt"
for run in $(seq "$runs"); do
    for variant in minimal program; do
        for attempt in 1 2 3; do
            measure_window "$variant" "$run" >>"$work/$variant.txt" && break
            [ "$attempt" -lt 3 ] || exit 1
            start_screen
        done
    done
done
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

# --- The check beside curl.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"
unset DISPLAY http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY
credentials() { sed -n 's/^Login: \(.*\)  Passwort: \(.*\)$/\1:\2/p' "$1"; }
url=$(grep -m1 '^http://' "$work/server.txt")
big_url=$(grep -m1 '^http://' "$work/big-server.txt")
"$check" --ini "$work/Quorvane.INI" >/dev/null || { echo "quorvane-check failed" >&2; exit 1; }
"$check" --ini "$work/big.INI" >/dev/null || { echo "quorvane-check failed on the large page" >&2; exit 1; }
for name in curl check big-curl big-check; do : >"$work/$name.txt"; done
for _ in $(seq "$check_runs"); do
    measure_tool curl -s -f -o /dev/null -u "$(credentials "$work/server.txt")" "$url" >>"$work/curl.txt"
    measure_tool "$check" --ini "$work/Quorvane.INI" >>"$work/check.txt"
    measure_tool curl -s -f -o /dev/null -u "$(credentials "$work/big-server.txt")" "$big_url" \
        >>"$work/big-curl.txt"
    measure_tool "$check" --ini "$work/big.INI" >>"$work/big-check.txt"
done

# --- The evaluation alone and the chart fill.
benchmark_value() { # json-file benchmark-name field
    python3 - "$@" <<'PY'
import json, statistics, sys
data = json.load(open(sys.argv[1]))
values = [b[sys.argv[3]] for b in data["benchmarks"]
          if b.get("run_name", b["name"]) == sys.argv[2] and b.get("run_type") != "aggregate"]
print(statistics.median(values))
PY
}
"$bench_evaluation" --benchmark_filter='^BM_Evaluate/33554432$' --benchmark_repetitions=3 \
    --benchmark_format=json >"$work/evaluation.json" 2>/dev/null
evaluation_ns=$(benchmark_value "$work/evaluation.json" BM_Evaluate/33554432 cpu_time)
evaluation_chars=$(benchmark_value "$work/evaluation.json" BM_Evaluate/33554432 chars)
QT_QPA_PLATFORM=offscreen "$bench_chart" --benchmark_filter='^BM_FillChart_Months/32767$' \
    --benchmark_repetitions=3 --benchmark_format=json >"$work/chart.json" 2>/dev/null
chart_ratio=$(benchmark_value "$work/chart.json" BM_FillChart_Months/32767 x_12_months)
chart_ms=$(benchmark_value "$work/chart.json" BM_FillChart_Months/32767 cpu_time)

load_after=$(load)

# --- The table.
p_cpu=$(column 1 "$work/program.txt"); m_cpu=$(column 1 "$work/minimal.txt")
p_rss=$(column 2 "$work/program.txt"); m_rss=$(column 2 "$work/minimal.txt")
p_wake=$(column 3 "$work/program.txt"); m_wake=$(column 3 "$work/minimal.txt")
c_wall=$(column 1 "$work/check.txt"); u_wall=$(column 1 "$work/curl.txt")
c_rss=$(column 2 "$work/check.txt"); u_rss=$(column 2 "$work/curl.txt")
bc_cpu=$(column 3 "$work/big-check.txt"); bu_cpu=$(column 3 "$work/big-curl.txt")
bc_wall=$(column 1 "$work/big-check.txt"); bu_wall=$(column 1 "$work/big-curl.txt")
bc_rss=$(column 2 "$work/big-check.txt"); bu_rss=$(column 2 "$work/big-curl.txt")
page_mb=$(awk -v b="$big_bytes" 'BEGIN { print b / 1e6 }')

echo "load average before: $load_before; after: $load_after"
echo "medians of $runs window runs and $check_runs check runs each, contender and anchor in turn"
echo
echo "| measure | quorvane | anchor | ratio | target |"
echo "|---|---|---|---|---|"
echo "| idle RSS | $(mb "$p_rss") MB | minimal Qt window $(mb "$m_rss") MB | $(ratio "$p_rss" "$m_rss")× | ≤ 1.2× |"
echo "| wake-ups per second, idle | $p_wake | minimal Qt window $m_wake | – | 0 while nothing is pending |"
echo "| start-up CPU to a visible window | $p_cpu ms | minimal Qt window $m_cpu ms | $(ratio "$p_cpu" "$m_cpu")× | ≤ 1.25× |"
echo "| quorvane-check vs curl, demo page | $(awk -v u="$c_wall" 'BEGIN { printf "%.1f", u / 1000 }') ms wall, peak $(mb "$c_rss") MB | curl $(awk -v u="$u_wall" 'BEGIN { printf "%.1f", u / 1000 }') ms, $(mb "$u_rss") MB | $(ratio "$c_wall" "$u_wall")× wall | ≤ 15 MB (wall: ≤ 1.0× check_curl, bench/check_vs_peers.sh) |"
echo "| quorvane-check, $(printf '%.0f' "$page_mb") MB page | $bc_cpu ms CPU, peak $(mb "$bc_rss") MB ($(awk -v c="$bc_cpu" -v m="$page_mb" 'BEGIN { printf "%.1f", c / m }') ms CPU per MB, $(awk -v k="$bc_rss" -v b="$big_bytes" 'BEGIN { printf "%.2f", k * 1024 / b }') bytes of peak per page byte), $(awk -v u="$bc_wall" 'BEGIN { printf "%.0f", u / 1000 }') ms wall | curl $bu_cpu ms CPU, $(mb "$bu_rss") MB, $(awk -v u="$bu_wall" 'BEGIN { printf "%.0f", u / 1000 }') ms wall; evaluation alone $(awk -v n="$evaluation_ns" -v c="$evaluation_chars" 'BEGIN { printf "%.1f", n / 1e6 / (c / 1e6) }') ms per MB | – | ≤ 10 ms CPU per MB, peak ≤ 2 bytes per page byte |"
echo "| chart fill, 32,767 months vs 12 | $(awk -v v="$chart_ms" 'BEGIN { printf "%.1f", v }') ms | – | $(awk -v v="$chart_ratio" 'BEGIN { printf "%.1f", v }')× | ≤ 5× |"
