#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own (started by the caller with dbus-run-session)
# beside the tests' notification service, which records every notification in
# $QUORVANE_NOTIFY_RECORD. Usage: with_notification_server.sh COMMAND...
set -euo pipefail
here=$(dirname "$(realpath "$0")")
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
export QUORVANE_NOTIFY_RECORD=$dir/record.jsonl
/usr/bin/python3 "$here/notification_server.py" "$QUORVANE_NOTIFY_RECORD" "$dir/ready" &
server=$!
for _ in $(seq 100); do
    [ -e "$dir/ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "the notification service did not start"; exit 1; }
    sleep 0.1
done
[ -e "$dir/ready" ] || { echo "the notification service did not take its name"; exit 1; }
"$@"
