#!/usr/bin/env bash
# Hostile statistics pages through the real program: a 1 MiB month name, 32 767 months, 8 000
# empty month names, and traffic beyond single precision. Each page is served by the loopback
# demo server; the program (2D, and 3D with Mesa's software renderer) checks it once by a click
# on "&Prüfen" on a virtual screen with a window manager. Evaluable pages must fill the chart
# without a message and leave the program answering a second check; the page with "1e400"
# must give the failure message, never a warning.
# Usage: hostile_pages.sh PROGRAM CHART3D_MODULE DEMO_SERVER
set -euo pipefail
program=$1 module=$2 demo_server=$3

. "$(dirname "$0")/lib.sh"
e2e_before_cleanup() {
    [ -z "${KEEP_SCREENSHOTS:-}" ] || cp "$work"/*.png "$KEEP_SCREENSHOTS"/ 2>/dev/null || true
}
e2e_begin

python3 - "$work" <<'PAGES'
import sys
work = sys.argv[1]
head = ("<html><head><title>Traffic-Auswertung</title></head><body><table>"
        "<tr><th colspan=3>Monatlicher Traffic</th></tr><tr><th>Monat</th><th>Traffic</th></tr>\n")
tail = "</table></body></html>\n"
def page(name, rows):
    with open(f"{work}/{name}.html", "w", encoding="utf-8") as f:
        f.write(head + "".join(f"<tr><td>{l}</td><td>{t}</td></tr>\n" for l, t in rows) + tail)
page("long-label", [("W" * (1 << 20), "12,5")] + [(f"Monat {i}", "1.000") for i in range(11)])
page("many-months", [(f"M{i}", f"{i % 900},5") for i in range(32767)])
page("empty-labels", [("", "7") for _ in range(8000)])
page("infinite", [("Juni 2004", "1e400"), ("Mai 2004", "987,0")])
PAGES

export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 LIBGL_ALWAYS_SOFTWARE=1
unset http_proxy HTTP_PROXY all_proxy ALL_PROXY

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 program=$2 module=$3 demo_server=$4
openbox >/dev/null 2>&1 &
sleep 1

# The program's top-level windows as the window manager lists them (the 3D graph's own window
# inside the main window is none of them), one per line.
top_windows() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$1" ] && echo "$((w))"
    done
    return 0
}

# One page in one chart style: prints nothing on success, the fault otherwise.
check_page() {
    local name=$1 style=$2 expect=$3
    local dir=$work/$name-$style
    mkdir -p "$dir/app" "$HOME/.config/Velmorin Software"
    cp "$program" "$dir/app/quorvane"
    cp "$module" "$(dirname "$program")/quorvane_transfer.so" "$(dirname "$program")/quorvane_chart2d.so" \
        "$dir/app/"
    printf '[General]\n3D=%s\n' "$([ "$style" = 3d ] && echo 1 || echo 0)" \
        >"$HOME/.config/Velmorin Software/Quorvane.conf"
    "$demo_server" --page "$work/$name.html" --ini "$dir/app/Quorvane.INI" --limit 1000000 \
        >"$dir/server.log" 2>&1 &
    local server=$!
    for _ in $(seq 100); do [ -s "$dir/app/Quorvane.INI" ] && break; sleep 0.1; done
    "$dir/app/quorvane" >"$dir/app.log" 2>&1 &
    local app=$!
    local window
    window=$(visible_window "$app")
    [ -n "$window" ] || { echo "$name/$style: no window"; return 1; }
    sleep 1

    local requests before
    for round in 1 2; do
        before=$(grep -c '^Anfrage' "$dir/server.log" || true)
        xdotool mousemove --window "$window" 383 296 click 1
        for _ in $(seq 300); do
            requests=$(grep -c '^Anfrage' "$dir/server.log" || true)
            [ "$requests" -gt "$before" ] && break
            sleep 0.1
        done
        [ "$requests" -gt "$before" ] || { echo "$name/$style: check $round sent no request"; return 1; }
        sleep 3
        kill -0 "$app" 2>/dev/null || { echo "$name/$style: the program ended"; cat "$dir/app.log"; return 1; }
        import -window root "$work/$name-$style-$round.png" 2>/dev/null || true
        local windows
        windows=$(top_windows "$app" | wc -l)
        if [ "$expect" = chart ]; then
            [ "$windows" -eq 1 ] || { echo "$name/$style: a message came up"; return 1; }
        else
            [ "$windows" -eq 2 ] || { echo "$name/$style: no failure message"; return 1; }
            # The message box has the focus; Return closes it.
            xdotool key Return
            sleep 1
            [ "$(top_windows "$app" | wc -l)" -eq 1 ] || { echo "$name/$style: the message stayed"; return 1; }
        fi
    done
    # Qt prints an over-long label when it cannot lay it out; a bounded label never is.
    if [ "$(wc -c <"$dir/app.log")" -gt 100000 ]; then
        echo "$name/$style: $(wc -c <"$dir/app.log") bytes on stderr"
        return 1
    fi
    kill "$app" "$server"
    wait "$app" "$server" 2>/dev/null || true
}

failed=0
for style in 2d 3d; do
    check_page long-label "$style" chart || failed=1
    check_page many-months "$style" chart || failed=1
    check_page empty-labels "$style" chart || failed=1
done
check_page infinite 2d message || failed=1
[ "$failed" -eq 0 ] && echo "hostile pages: the chart filled, the program answered again"
exit "$failed"
SESSION

e2e_screen 1280x1024x24 bash "$work/session.sh" "$work" "$program" "$module" \
    "$demo_server"
