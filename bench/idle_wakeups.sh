#!/usr/bin/env bash
# Wake-ups of the idle program beside a minimal Qt window, on a virtual screen, once without a
# notification area and once with trayer as one. No window manager by default: with one
# (WM=openbox) the program's window gets the focus and the caret blinking in its text field
# wakes it (about 8 context switches a second), which is the field's doing, not idling.
#
#   bench/idle_wakeups.sh [BUILD_DIR]     (default build/; RUNS=3 runs per variant,
#                                           SECONDS_IDLE=10)
#
# Per run: the window is started (the program with its fields filled, a normal run), left
# alone for 3 s, then for SECONDS_IDLE seconds the context switches of all its threads are
# counted (every wake-up of a sleeping thread is one) and, in a second span of the same
# length, its system calls under `strace -f -c`. Prints medians per variant and the load.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench_lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-3}
span=${SECONDS_IDLE:-10}
program=$build/quorvane
minimal=$build/minimal_window
demo_server=$build/quorvane_demo_server
page=$root/tests/data/demo_traffic.html
for f in "$program" "$minimal" "$demo_server"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 1; }
done
for tool in Xvfb xdotool trayer strace ${WM:-}; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-idle.XXXXXX")
pids=()
xvfb_pid=
cleanup() {
    for pid in "${pids[@]}" $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
load_before=$(load)

"$demo_server" --page "$page" --ini "$work/Quorvane.INI" --limit 1000000 >"$work/server.txt" 2>&1 &
pids+=($!)
for _ in $(seq 400); do grep -q '^http://' "$work/server.txt" 2>/dev/null && break; sleep 0.05; done

start_screen
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ -n "${WM:-}" ]; then
    "$WM" >"$work/wm.log" 2>&1 &
    pids+=($!)
    sleep 1
fi

tray_pid=
tray() { # on|off
    if [ "$1" = on ] && [ -z "$tray_pid" ]; then
        trayer --edge top --align right --widthtype request --height 32 --transparent false \
            >"$work/trayer.log" 2>&1 &
        tray_pid=$!
        sleep 1
    elif [ "$1" = off ] && [ -n "$tray_pid" ]; then
        kill "$tray_pid"; wait "$tray_pid" 2>/dev/null || true
        tray_pid=
    fi
}

# One run: prints "switches_per_s syscalls_per_s".
measure() { # variant run
    local dir=$work/$1-$2 binary=$minimal
    mkdir -p "$dir/app" "$dir/home/.config" "$dir/run"
    chmod 700 "$dir/run"
    if [ "${1%%-*}" = program ]; then
        copy_program "$build" "$dir/app"
        cp "$work/Quorvane.INI" "$dir/app/"
        binary=$dir/app/quorvane
    fi
    HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/run \
        "$binary" >"$dir/out.log" 2>&1 &
    local pid=$!
    local shown=
    for _ in $(seq 200); do
        xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && { shown=1; break; }
        sleep 0.05
    done
    [ -n "$shown" ] || { echo "no window: $1" >&2; cat "$dir/out.log" >&2; exit 1; }
    sleep 3
    local before after
    before=$(switches "$pid")
    sleep "$span"
    after=$(switches "$pid")
    # A process that ended would count as idle.
    kill -0 "$pid" 2>/dev/null || { echo "ended early: $1" >&2; cat "$dir/out.log" >&2; exit 1; }
    timeout -s INT "$span" strace -f -c -o "$dir/strace.txt" -p "$pid" >/dev/null 2>&1 || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v d="$((after - before))" -v s="$span" \
        -v c="$(awk '$NF == "total" { print $4 }' "$dir/strace.txt")" \
        'BEGIN { printf "%.1f %.1f\n", d / s, (c == "" ? 0 : c) / s }'
}

for tray_state in off on; do
    tray "$tray_state"
    for variant in minimal program; do : >"$work/$variant-$tray_state.txt"; done
    for run in $(seq "$runs"); do
        for variant in minimal program; do
            measure "$variant-$tray_state" "$run" >>"$work/$variant-$tray_state.txt"
        done
    done
done
tray off

echo "load average before: $load_before; after: $(load)"
echo "medians of $runs runs of ${span} s idle each, the program and a minimal Qt window in turn"
echo
echo "| notification area | minimal window: wake-ups/s | syscalls/s | quorvane: wake-ups/s | syscalls/s |"
echo "|---|---|---|---|---|"
for tray_state in off on; do
    row="| $([ "$tray_state" = on ] && echo "trayer" || echo "none")"
    for variant in minimal program; do
        row="$row | $(awk '{ print $1 }' "$work/$variant-$tray_state.txt" | median)"
        row="$row | $(awk '{ print $2 }' "$work/$variant-$tray_state.txt" | median)"
    done
    echo "$row |"
done
