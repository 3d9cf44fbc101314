#!/usr/bin/env bash
# Lists the security tests the last ctest runs of the given build folders skipped, and why:
# those that give files to another user or run one side as another user need root, and a run
# without root would otherwise pass without a word about them.
set -euo pipefail

skipped=$(for build in "$@"; do
    log=$build/Testing/Temporary/LastTest.log
    [ -f "$log" ] && grep -h '^SKIP   : ' "$log"
done | grep -Ei 'root|another user|other users' | sed 's/^SKIP   : /  /' | sort -u || true)

[ -z "$skipped" ] && exit 0
echo "Skipped security tests (they run only as root):"
echo "$skipped"
