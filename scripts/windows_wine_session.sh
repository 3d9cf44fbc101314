#!/usr/bin/env bash
# The Wine half of `make test-windows`, run by scripts/windows.sh inside xvfb-run: a fresh Wine
# prefix, every Windows test program, then quorvane.exe as a user works it: the window comes,
# "&Prüfen" against the loopback statistics server fills the chart, the limit warning comes,
# "&Ende" ends the program.
#
#   windows_wine_session.sh WORK-FOLDER BUILD-WINDOWS-FOLDER LINUX-DEMO-SERVER
set -uo pipefail

work=$1
build=$2
demo_server=$3
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${QUORVANE_WINDOWS_SHOTS:-$work/shots}
mkdir -p "$shots"

# Wine's .NET and HTML engines are neither needed nor downloaded.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
say() { printf '[wine %s] %s\n' "$(date +%H:%M:%S)" "$*"; }

say "fresh Wine prefix in $WINEPREFIX"
wineboot --init >"$work/wineboot.log" 2>&1
wineserver -w

# --- the test programs ----------------------------------------------------------------------
passed=0
failed=0
skipped=0
broken=()
while read -r exe; do
    name=$(basename "$exe" .exe)
    # A Windows test program has no console of its own under Wine; QtTest writes into a file.
    result=$(dirname "$exe")/result.txt
    rm -f "$result"
    (cd "$(dirname "$exe")" && timeout 300 wine "$exe" -o result.txt,txt) >"$work/$name.log" 2>&1
    status=$?
    [ -f "$result" ] && tr -d '\r' <"$result" >>"$work/$name.log" && rm -f "$result"
    totals=$(grep -a '^Totals:' "$work/$name.log" | tail -1)
    if [[ $totals =~ ^Totals:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed,\ ([0-9]+)\ skipped ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
        skipped=$((skipped + BASH_REMATCH[3]))
    fi
    if [ "$status" -ne 0 ] || [ -z "$totals" ]; then
        broken+=("$name")
        say "$name: FAILED (exit $status)"
        grep -a -E '^(FAIL|QFATAL|QWARN)|Loc:' "$work/$name.log" | head -20
    else
        say "$name: ${totals#Totals: }"
    fi
done < <(find "$build/tests" -name 'test_*.exe' | sort)
programs=$(find "$build/tests" -name 'test_*.exe' | wc -l)
say "test programs: $programs, test functions: $passed passed, $failed failed, $skipped skipped"

# --- quorvane.exe as a user works it --------------------------------------------------------
e2e_failed=0
fail() {
    say "end-to-end: FAILED: $*"
    e2e_failed=1
}
windows_named() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null || true; }
shot() { import -window root "$shots/$1.png" 2>/dev/null && say "screenshot $shots/$1.png"; }
# Pixels in the chart's traffic colour on a screenshot: none while the chart is hidden.
traffic_pixels() {
    convert "$shots/$1.png" -alpha off -fill black +opaque '#209fdf' -fill white \
        -opaque '#209fdf' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

app=$work/app
mkdir -p "$app"
cp "$build/quorvane.exe" "$app/"
[ -d "$build/hilfe" ] && cp -r "$build/hilfe" "$app/"
"$demo_server" --page "$root/tests/data/demo_traffic.html" --ini "$app/Quorvane.INI" \
    --limit 1300 >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$app/Quorvane.INI" ] && break; sleep 0.1; done
[ -s "$app/Quorvane.INI" ] || fail "the demo server wrote no Quorvane.INI"

(cd "$app" && exec wine quorvane.exe) >"$work/app.log" 2>&1 &
program=$!
window=
for _ in $(seq 600); do
    window=$(windows_named | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no window titled Quorvane"
else
    say "window titled Quorvane: $window"
    sleep 2
    shot 1-window
    # "&Prüfen" shares its letter with "Autosto&p": the second Alt+P reaches it, Space presses.
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key alt+p
    sleep 0.3
    xdotool key alt+p
    sleep 0.3
    xdotool key space
    for _ in $(seq 300); do grep -q '^Anfrage' "$work/server.log" && break; sleep 0.1; done
    grep -q '^Anfrage' "$work/server.log" || fail "the check sent no request"
    # The warning box is a second window titled Quorvane.
    for _ in $(seq 100); do [ "$(windows_named | wc -l)" -ge 2 ] && break; sleep 0.1; done
    sleep 1
    shot 2-chart-and-warning
    [ "$(windows_named | wc -l)" -ge 2 ] || fail "no limit warning"
    # Return presses the box's default button. Under Wine without a window manager the first
    # key after the box came up is lost (it only moves the keyboard to the box), so up to three.
    for _ in 1 2 3; do
        xdotool key Return
        sleep 1.5
        [ "$(windows_named | wc -l)" -eq 1 ] && break
    done
    shot 3-chart
    [ "$(windows_named | wc -l)" -eq 1 ] || fail "the warning stayed"
    # Six months of steps fill a good part of the chart's pane.
    before=$(traffic_pixels 1-window)
    after=$(traffic_pixels 3-chart)
    say "traffic-coloured pixels: $before before the check, $after after"
    [ "$before" -lt 500 ] && [ "$after" -gt 20000 ] || fail "the chart was not filled"
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key alt+e
    for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$program" 2>/dev/null; then
        fail "\"&Ende\" did not end the program"
        kill "$program" 2>/dev/null
    else
        say "\"&Ende\" ended the program"
    fi
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
wineserver -k 2>/dev/null
[ "$e2e_failed" -eq 0 ] && say "end-to-end: window, chart, warning and end as expected"

if [ "$failed" -ne 0 ] || [ ${#broken[@]} -ne 0 ] || [ "$e2e_failed" -ne 0 ]; then
    say "FAILED: ${broken[*]:-} $([ "$e2e_failed" -ne 0 ] && echo end-to-end)"
    exit 1
fi
say "all passed"
