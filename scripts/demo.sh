#!/usr/bin/env bash
# Shows Quorvane at work without a web host of your own: starts the bundled sample statistics
# server on 127.0.0.1 with demo credentials and a copy of Quorvane in a temporary folder whose
# own Quorvane.INI points at that server. Press "&Prüfen" to see the chart and the warning.
#
#   scripts/demo.sh            server and program; both end when the program ends
#   scripts/demo.sh --server   only the server (and the prepared folder), until Ctrl+C
#   scripts/demo.sh --check    starts the server, fetches the page once, and stops again
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
server_bin="$build/quorvane_demo_server"
program="$build/quorvane"

for f in "$server_bin" "$program"; do
    if [ ! -x "$f" ]; then
        echo "Nicht gebaut: $f (zuerst 'make demo' oder 'make build' aufrufen)" >&2
        exit 1
    fi
done

demo=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-demo.XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp "$program" "$demo/"
for module in quorvane_chart2d.so quorvane_chart3d.so quorvane_transfer.so; do
    [ ! -f "$build/$module" ] || cp "$build/$module" "$demo/"
done
[ -d "$build/hilfe" ] && cp -r "$build/hilfe" "$demo/"

"$server_bin" --page "$root/tests/data/demo_traffic.html" --ini "$demo/Quorvane.INI" \
    --limit 1300 >"$demo/server.txt" &
server_pid=$!
for _ in $(seq 100); do
    [ "$(wc -l <"$demo/server.txt")" -ge 2 ] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "Der Demo-Server ist nicht gestartet." >&2; exit 1; }
    sleep 0.1
done
address=$(sed -n 1p "$demo/server.txt")
echo "Demo-Statistikserver: $address"
sed -n 2p "$demo/server.txt"
echo "Quorvane-Kopie mit eigener Quorvane.INI: $demo"

case "$mode" in
--check)
    curl --fail --silent --show-error --noproxy '*' --user demo:quorvane-demo "$address" \
        | grep -q "Traffic-Auswertung"
    for key in 0 1 2 3; do
        grep -q "^$key=" "$demo/Quorvane.INI"
    done
    echo "Demo in Ordnung: Server antwortet, Quorvane.INI ist geschrieben."
    ;;
--server)
    echo "Server läuft; Ende mit Strg+C."
    wait "$server_pid"
    ;;
*)
    echo 'In Quorvane "&Prüfen" drücken: das Diagramm erscheint, und mit dem Demo-Limit'
    echo "von 1300 MB kommt die Warnung."
    # Settings and autostart entries of the demo stay in its own folder; the loopback
    # server is reached directly, whatever proxy the system names.
    XDG_CONFIG_HOME="$demo/config" no_proxy="127.0.0.1,localhost" NO_PROXY="127.0.0.1,localhost" \
        "$demo/quorvane"
    ;;
esac
