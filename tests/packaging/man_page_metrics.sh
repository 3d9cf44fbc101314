#!/bin/sh
# man quorvane-check names every Prometheus metric the check writes, under --prometheus, and
# the paths the Debian package installs.
set -eu
page=$1
source=$2
out=$(LC_ALL=C.UTF-8 MANWIDTH=100 MAN_KEEP_FORMATTING= man -l "$page" 2>&1)
# The entry of --prometheus runs to the next option.
entry=$(printf '%s\n' "$out" | sed -n '/^ *--prometheus$/,/^ *--history$/p')
status=0
metrics=$(grep -o '"quorvane_[a-z_]*"' "$source" | tr -d '"' | sort -u)
[ -n "$metrics" ] || { echo "no metric names found in $source"; exit 1; }
for metric in $metrics; do
    printf '%s\n' "$entry" | grep -qF "$metric" || { echo "not under --prometheus: $metric"; status=1; }
done
printf '%s\n' "$out" | grep -qF '/usr/lib/quorvane/quorvane-check' \
    || { echo "missing: /usr/lib/quorvane/quorvane-check"; status=1; }
[ "$status" -eq 0 ] || printf '%s\n' "$out"
exit "$status"
