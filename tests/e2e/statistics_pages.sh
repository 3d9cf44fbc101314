#!/usr/bin/env bash
# The pages Debian's webalizer and awstats write from an access log of known size, served
# behind basic auth by the loopback demo server at an address of their own (a folder, a script
# with a query), whose whole address stands in the domain field. The real program checks each
# by a click on "&Prüfen" under openbox: the chart fills, and with the current month just above
# 90 % of the limit the warning comes. Screenshots go to $KEEP_SCREENSHOTS when that is set.
# Usage: statistics_pages.sh PROGRAM DEMO_SERVER MAKE_STATISTICS_PAGES
set -euo pipefail
program=$1 demo_server=$2 make_pages=$3

. "$(dirname "$0")/lib.sh"
e2e_before_cleanup() {
    [ -z "${KEEP_SCREENSHOTS:-}" ] || cp "$work"/*.png "$KEEP_SCREENSHOTS"/ 2>/dev/null || true
}
e2e_begin

mkdir -p "$work/pages"
"$make_pages" "$work/pages" >"$work/pages.txt" || {
    echo "SKIP: webalizer or awstats missing (scripts/install-deps.sh brings them)"
    exit 77
}

export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1
unset http_proxy HTTP_PROXY all_proxy ALL_PROXY

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 program=$2 demo_server=$3
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
    || { echo "openbox did not start"; exit 1; }

top_windows() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$1" ] && echo "$((w))"
    done
    return 0
}

# The current month (February 2020) as logged, in MB, and a limit it passes by a few per cent
# of its 90 %.
month_mb=$(awk '$1 == "month" && $2 == "2020-02" { printf "%.6f", $3 / 1e6 }' "$work/pages.txt")
limit=$(awk -v mb="$month_mb" 'BEGIN { printf "%d", mb / 0.93 }')

check_page() {
    local name=$1 path=$2
    local page dir=$work/$name
    page=$(awk -v n="$name" '$1 == n { print $2 }' "$work/pages.txt")
    mkdir -p "$dir/app"
    cp "$program" "$(dirname "$program")/quorvane_transfer.so" \
        "$(dirname "$program")/quorvane_chart2d.so" "$dir/app/"
    "$demo_server" --page "$page" --path "$path" --ini "$dir/app/Quorvane.INI" --limit "$limit" \
        >"$dir/server.log" 2>&1 &
    local server=$!
    for _ in $(seq 100); do [ -s "$dir/app/Quorvane.INI" ] && break; sleep 0.1; done
    "$dir/app/quorvane" >"$dir/app.log" 2>&1 &
    local app=$!
    local window
    window=$(visible_window "$app")
    [ -n "$window" ] || { echo "$name: no window"; return 1; }
    sleep 1
    import -window root "$work/$name-before.png"
    xdotool mousemove --window "$window" 383 296 click 1
    wait_for 300 grep -q '^Anfrage 1: .* (angemeldet)' "$dir/server.log" \
        || { echo "$name: no request with the credentials"; cat "$dir/server.log"; return 1; }
    wait_for 100 sh -c "[ \$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l) -ge 2 ]" || true
    sleep 1
    [ "$(top_windows "$app" | wc -l)" -eq 2 ] \
        || { echo "$name: no warning box"; import -window root "$work/$name-fail.png"; return 1; }
    import -window root "$work/$name-warning.png"
    local box
    box=$(top_windows "$app" | tail -n 1)
    local text
    text=$(xdotool getwindowname "$box")
    [ "$text" = Quorvane ] || { echo "$name: the box is \"$text\""; return 1; }
    xdotool key Return
    sleep 1
    [ "$(top_windows "$app" | wc -l)" -eq 1 ] || { echo "$name: the warning stayed"; return 1; }
    import -window root "$work/$name-chart.png"
    # The chart, not the red notice, fills its pane (about 280 x 320 pixels): the screen
    # before the check and after the warning differ in far more pixels than the status line.
    local changed
    changed=$(compare -metric AE "$work/$name-before.png" "$work/$name-chart.png" null: 2>&1 \
        | awk '{ printf "%d", $1 }' || true)
    [ "${changed:-0}" -gt 20000 ] \
        || { echo "$name: the chart pane did not change ($changed pixels)"; return 1; }
    kill "$app" "$server"
    wait "$app" "$server" 2>/dev/null || true
    echo "$name: request at $path, chart filled, warning at 90 %"
}

failed=0
check_page webalizer /webalizer/ || failed=1
check_page awstats-de '/awstats/awstats.pl?config=www.example.org' || failed=1
check_page awstats-en /stats/awstats.html || failed=1
exit "$failed"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work" "$program" "$demo_server"
