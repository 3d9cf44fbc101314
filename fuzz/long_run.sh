#!/usr/bin/env bash
# The long fuzz runs: 10 million inputs per target (or RUNS), one target after the other. The
# targets come from a default build (`make build` builds them under build/fuzz/targets).
#
#   fuzz/long_run.sh                      every target
#   RUNS=1000000 fuzz/long_run.sh fuzz_valqx
#
# Per target the corpus grows in build/fuzz/corpus-long/TARGET and stays there, libFuzzer's whole
# output goes to build/fuzz/long-run/TARGET.log, and a crashing input to build/fuzz/long-run/
# TARGET-crash-… . Prints libFuzzer's final statistics per target; exits non-zero when any
# target found something (a crash, a difference, a leak, a time-out or running out of memory).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${FUZZ_BIN:-$root/build/fuzz/targets}
out=${FUZZ_OUT:-$root/build/fuzz}
runs=${RUNS:-10000000}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_page_evaluation fuzz_html_split fuzz_unscramble
    fuzz_number_prefix_value fuzz_valqx)

mkdir -p "$out/long-run"
failed=()
for target in "${targets[@]}"; do
    [ -x "$bin/$target" ] || { echo "not built: $bin/$target" >&2; exit 2; }
    corpus=$out/corpus-long/$target
    log=$out/long-run/$target.log
    mkdir -p "$corpus"
    args=(-runs="$runs" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1)
    [ -f "$root/fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
    seeds=("$root/tests/data")
    [ -d "$root/fuzz/seeds/$target" ] && seeds+=("$root/fuzz/seeds/$target")
    echo "== $target"
    start=$(date +%s)
    "$bin/$target" "${args[@]}" -artifact_prefix="$out/long-run/$target-" "$corpus" "${seeds[@]}" \
        >"$log" 2>&1
    status=$?
    grep -E '^(Done|stat::|==[0-9]+== ?ERROR|SUMMARY)|differs' "$log"
    echo "   $(($(date +%s) - start)) s, exit $status, log $log"
    artifacts=$(sed -n 's/.*Test unit written to //p' "$log")
    if [ "$status" -ne 0 ] || [ -n "$artifacts" ]; then
        echo "   FINDING in $target ${artifacts:+($artifacts)}" >&2
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "findings: ${failed[*]}" >&2
    exit 1
fi
echo "no findings"
