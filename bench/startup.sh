#!/usr/bin/env bash
# Start-up time and idle memory of the real program on a virtual screen, beside a minimal Qt
# window built in the same tree and measured in the same run.
#
#   bench/startup.sh [BUILD_DIR]        (default build/; RUNS=5 runs per variant)
#
# Per variant and run: the time from the start to the main window being visible, VmRSS 3 s
# later, and the wake-ups of all the process's threads (context switches) over the next 5 s
# of idling. For the program in its 2D and its 3D chart setting it then presses "&Prüfen"
# against a loopback statistics server and reads VmRSS again 3 s after the chart is filled;
# a run whose click did not fill the chart (no request, a message box, no change) fails.
# Each run has its own HOME/XDG_CONFIG_HOME and its own copy of the program (its INI lives
# beside it). Prints one line per variant with the medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench_lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-5}
program=$build/quorvane
minimal=$build/minimal_window
demo_server=$build/quorvane_demo_server
page=$root/tests/data/demo_traffic.html
for f in "$program" "$minimal" "$demo_server"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 1; }
done
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-startup.XXXXXX")
xvfb_pid=
app_pid=
server_pid=
cleanup() {
    for pid in $app_pid $server_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

start_screen
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Visible top-level windows of a process: the main window, or more when a message box came up.
# The 3D graph is a window of its own inside the main window, so it is not counted.
top_level_windows() {
    local tops w count=0
    tops=$(xwininfo -root -children | awk '/^ +0x/ { print $1 }')
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        grep -qx "$(printf '0x%x' "$w")" <<<"$tops" && count=$((count + 1))
    done
    echo "$count"
}

visible_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true; }

# One run: prints "shown_ms idle_rss_kb wakeups_per_s threads checked_rss_kb|- cpu_ms".
measure() {
    local variant=$1 run=$2
    local dir=$work/$variant-$run
    mkdir -p "$dir/app" "$dir/home/.config" "$dir/run"
    chmod 700 "$dir/run"
    local binary=$minimal
    if [ "$variant" != minimal ]; then
        copy_program "$build" "$dir/app"
        binary=$dir/app/quorvane
        mkdir -p "$dir/home/.config/Velmorin Software"
        printf '[General]\n3D=%s\n' "$([ "$variant" = 3d ] && echo 1 || echo 0)" \
            >"$dir/home/.config/Velmorin Software/Quorvane.conf"
        # Stored fields that point at the loopback server; a limit too high for a warning.
        "$demo_server" --page "$page" --ini "$dir/app/Quorvane.INI" --limit 1000000 \
            >"$dir/server.txt" 2>&1 &
        server_pid=$!
        for _ in $(seq 100); do [ -s "$dir/app/Quorvane.INI" ] && break; sleep 0.05; done
    fi

    local start shown window
    start=$(now_ms)
    HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/run \
        no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 "$binary" >"$dir/out.log" 2>&1 &
    app_pid=$!
    window=
    for _ in $(seq 2000); do
        window=$(visible_window "$app_pid")
        [ -n "$window" ] && break
        sleep 0.002
    done
    shown=$(($(now_ms) - start))
    if [ -z "$window" ]; then
        echo "no window: $variant" >&2
        cat "$dir/out.log" >&2
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=
        if [ -n "$server_pid" ]; then
            kill "$server_pid" 2>/dev/null || true
            wait "$server_pid" 2>/dev/null || true
            server_pid=
        fi
        return 1
    fi
    local cpu
    cpu=$(cpu_ms "$app_pid")

    sleep 3
    local rss threads before after checked=
    rss=$(rss_kb "$app_pid")
    threads=$(ls "/proc/$app_pid/task" | wc -l)
    before=$(switches "$app_pid")
    sleep 5
    after=$(switches "$app_pid")

    if [ "$variant" != minimal ]; then
        # A click on "&Prüfen" (its mnemonic is shared with "Autosto&p"): the button's middle,
        # in pixels from the window's corner. The chart appears once the page is evaluated.
        # The click only counts when the server saw the request, no message box came up (a
        # failed evaluation shows one) and the window looks different afterwards; otherwise
        # the memory read would be idle memory.
        import -window "$window" "$dir/before.png"
        xdotool mousemove --window "$window" 383 296 click 1
        local requested=
        for _ in $(seq 100); do
            grep -q '^Anfrage 1: /logs/traffic.html' "$dir/server.txt" && requested=1 && break
            sleep 0.1
        done
        sleep 3
        import -window "$window" "$dir/after.png"
        local windows changed
        windows=$(top_level_windows "$app_pid")
        changed=$(compare -metric AE "$dir/before.png" "$dir/after.png" /dev/null 2>&1 || true)
        if [ -z "$requested" ] || [ "$windows" -ne 1 ] || [ "${changed%% *}" = 0 ]; then
            echo "the check did not fill the chart ($variant: request ${requested:-none}," \
                "$windows visible windows, $changed pixels changed)" >&2
            kill "$app_pid" 2>/dev/null || true
            wait "$app_pid" 2>/dev/null || true
            app_pid=
            kill "$server_pid" 2>/dev/null || true
            wait "$server_pid" 2>/dev/null || true
            server_pid=
            return 1
        fi
        checked=$(rss_kb "$app_pid")
    fi
    echo "$shown $rss $(((after - before) / 5)) $threads ${checked:--} $cpu"

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    if [ -n "$server_pid" ]; then
        kill "$server_pid"
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}

printf '%-8s %9s %12s %12s %14s %8s %15s\n' variant shown_ms cpu_at_shown idle_rss_MB \
    wakeups_per_s threads checked_rss_MB
declare -A shown_median
for variant in minimal 2d 3d; do
    : >"$work/$variant.txt"
    for run in $(seq "$runs"); do
        for attempt in 1 2 3; do
            measure "$variant" "$run" >>"$work/$variant.txt" && break
            [ "$attempt" -lt 3 ] || exit 1
            echo "retrying on a fresh screen" >&2
            start_screen
        done
    done
    shown=$(awk '{ print $1 }' "$work/$variant.txt" | median)
    rss=$(awk '{ print $2 }' "$work/$variant.txt" | median)
    wake=$(awk '{ print $3 }' "$work/$variant.txt" | median)
    threads=$(awk '{ print $4 }' "$work/$variant.txt" | median)
    cpu=$(awk '{ print $6 }' "$work/$variant.txt" | median)
    checked=-
    [ "$variant" = minimal ] || checked=$(awk '{ print $5 }' "$work/$variant.txt" | median)
    shown_median[$variant]=$shown
    printf '%-8s %9s %12s %12s %14s %8s %15s\n' "$variant" "$shown" "$cpu" \
        "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$wake" "$threads" \
        "$([ "$checked" = - ] && echo - || awk -v k="$checked" 'BEGIN { printf "%.1f", k / 1024 }')"
done
for variant in 2d 3d; do
    awk -v p="${shown_median[$variant]}" -v m="${shown_median[minimal]}" -v v="$variant" \
        'BEGIN { printf "start-up %s / minimal window: %.2fx\n", v, p / m }'
done
