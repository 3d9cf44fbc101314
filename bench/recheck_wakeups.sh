#!/usr/bin/env bash
# Wake-ups of an idle window program with re-checks off and on: the context switches of all
# its threads over a quiet stretch, per second. Re-checks wait on one wall-clock timer to the
# due time, so both figures should be the same within noise.
# Runs the program on a virtual screen with openbox and trayer, started as after logon with
# credentials that point nowhere (the re-check is hours away anyway).
# Usage: recheck_wakeups.sh PROGRAM [SECONDS]
set -euo pipefail
program=$1 seconds=${2:-30}

measure() {
    local hours=$1 work
    work=$(mktemp -d)
    mkdir -p "$work/home/.config/Velmorin Software" "$work/app"
    cp "$program" "$work/app/quorvane"
    printf '[General]\nRecheckHours=%s\n' "$hours" >"$work/home/.config/Velmorin Software/Quorvane.conf"
    HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
        xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        openbox >/dev/null 2>&1 &
        trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
        sleep 2
        "$1/app/quorvane" &
        pid=$!
        sleep 5
        switches() { cat /proc/$pid/task/*/status | awk "/ctxt_switches/ { n += \$2 } END { print n }"; }
        before=$(switches)
        sleep "$2"
        after=$(switches)
        kill $pid; wait $pid 2>/dev/null || true
        awk -v n=$((after - before)) -v s="$2" "BEGIN { printf \"%.2f\", n / s }"
    ' _ "$work" "$seconds"
    rm -rf "$work"
}

off=$(measure 0)
on=$(measure 1)
echo "idle wake-ups per second over ${seconds} s: re-checks off ${off}, every hour ${on}"
