#!/usr/bin/env bash
# The long fuzz runs: 10 million inputs per target (or RUNS), one target after the other,
# each printing libFuzzer's final statistics. The targets come from a default build
# (`make build` builds them under build/fuzz/targets).
#
#   fuzz/long_run.sh                      every target
#   RUNS=1000000 fuzz/long_run.sh fuzz_valqx
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${FUZZ_BIN:-$root/build/fuzz/targets}
runs=${RUNS:-10000000}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_page_evaluation fuzz_html_split fuzz_unscramble
    fuzz_number_prefix_value fuzz_valqx)

for target in "${targets[@]}"; do
    corpus=$root/build/fuzz/corpus-long/$target
    mkdir -p "$corpus"
    args=(-runs="$runs" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1)
    [ -f "$root/fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
    seeds=("$root/tests/data")
    [ -d "$root/fuzz/seeds/$target" ] && seeds+=("$root/fuzz/seeds/$target")
    echo "== $target"
    start=$(date +%s)
    "$bin/$target" "${args[@]}" -artifact_prefix="$root/build/fuzz/" "$corpus" "${seeds[@]}" \
        2>&1 | grep -E '^(Done|stat::|==[0-9]+== ERROR|SUMMARY)|differs' || true
    echo "   $(($(date +%s) - start)) s"
done
