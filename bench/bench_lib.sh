# shellcheck shell=bash
# What the window and check benchmarks share; sourced, not run. The caller sets `work` (its
# temporary folder) and `xvfb_pid` (empty until the first screen) before start_screen.

load() { cut -d' ' -f1-3 /proc/loadavg; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_us() { echo $(($(date +%s%N) / 1000)); }
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
switches() {
    # Voluntary and involuntary context switches of every thread of the process.
    cat /proc/"$1"/task/*/status 2>/dev/null \
        | awk '/ctxt_switches:/ { sum += $2 } END { print sum + 0 }'
}

# The program and every module it loads from its own folder, copied into folder.
copy_program() { # build folder
    cp "$1/quorvane" "$1"/quorvane_*.so "$2/"
}

# A screen of our own; -displayfd tells which number was free. Called again when it is gone
# (the machine is shared, and another screen may have taken the number meanwhile).
start_screen() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    : >"$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -1 "$work/display")
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    xdotool getdisplaygeometry >/dev/null || { echo "no virtual screen" >&2; cat "$work/xvfb.log" >&2; exit 1; }
}

# One run of a command-line tool: prints "wall_us peak_rss_kb cpu_ms" (user and system time,
# 10 ms steps). Wall time is taken around /usr/bin/time -v, which reports the peak RSS, so
# every tool is measured the same way.
measure_tool() {
    local start end status=0
    start=$(now_us)
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || status=$?
    end=$(now_us)
    echo "$((end - start)) $(awk -F': ' '/Maximum resident set size/ { rss = $2 }
        /(User|System) time/ { cpu += $2 * 1000 } END { print rss, cpu }' "$work/time.txt")"
    return "$status"
}
