#!/usr/bin/env bash
# The window as a monitor, run for real: an autostart run finds the month over 90 % while
# hidden and notifies through a D-Bus notification service of the test's own (once per month,
# also across runs) while the warning box still comes; the right button opens the tray menu,
# whose "Jetzt prüfen" checks and whose "Ende" ends the program; the history file is written.
# On a virtual screen with openbox and trayer, in a D-Bus session of its own. Screenshots go to
# $QUORVANE_E2E_SHOTS when that is set.
# Usage: tray_watch.sh PROGRAM DEMO_SERVER PAGE NOTIFICATION_SERVER
set -euo pipefail
program=$1 demo_server=$2 page=$3 notification_server=$4

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"
e2e_before_cleanup() {
    [ -z "${QUORVANE_E2E_SHOTS:-}" ] || cp "$work"/*.png "$QUORVANE_E2E_SHOTS"/ 2>/dev/null || true
}

# The machine is online through its network card: "Benutze LAN" lets that count.
mkdir -p "$HOME/.config/Velmorin Software"
printf '[General]\nLAN=1\n' >"$HOME/.config/Velmorin Software/Quorvane.conf"

# 1234.56 MB of 1300: above 90 %.
"$demo_server" --page "$page" --ini "$work/app/Quorvane.INI" --limit 1300 >"$work/server.log" 2>&1 &
wait_for 50 test -s "$work/app/Quorvane.INI" || { echo "the demo server did not start"; exit 1; }

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 notification_server=$2
record=$work/notifications.jsonl
/usr/bin/python3 "$notification_server" "$record" "$work/notify-ready" &
wait_for 100 test -e "$work/notify-ready" || { echo "no notification service"; exit 1; }
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype request --height 32 --transparent false &
wait_for 200 tray_owned || { echo "trayer did not take the tray selection"; exit 1; }

requests() { grep -c '^Anfrage' "$work/server.log" || true; }
requests_reach() { [ "$(requests)" -ge "$1" ]; }
lines() { [ -e "$record" ] && wc -l <"$record" || echo 0; }
lines_reach() { [ "$(lines)" -ge "$1" ]; }
box_open() { [ -n "$(box)" ]; }
box_closed() { [ -z "$(box)" ]; }
box() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"; [ "$WIDTH" -lt 500 ] && echo "$w"; done | head -n1; }

# First autostart run: hidden, checks, notifies, and the warning box comes.
"$work/app/quorvane" /AUTOSTART &
pid=$!
wait_for 150 requests_reach 1 || { echo "the autostart run did not check"; exit 1; }
wait_for 100 box_open || { echo "no warning box"; exit 1; }
wait_for 50 lines_reach 1 || { echo "no notification reached the service"; exit 1; }
sleep 0.5
import -window root "$work/warning.png" 2>/dev/null || true
grep -q '"summary": "90 % des Traffic-Limits überschritten"' "$record" \
    || { echo "the 90 % notification is missing:"; cat "$record"; exit 1; }
first=$(lines)
xdotool windowactivate --sync "$(box)" key Return
wait_for 50 box_closed || { echo "the warning box did not close"; exit 1; }
test -s "$HOME/.local/share/quorvane/history.sqlite" || { echo "no history file"; exit 1; }

# The right button opens the menu; "Jetzt prüfen" is its second entry.
icon=$(tray_icon "$pid")
[ -n "$icon" ] || { echo "no tray icon"; exit 1; }
xdotool mousemove --window "$icon" 5 5 click 3
sleep 1
import -window root "$work/tray-menu.png" 2>/dev/null || true
xdotool key Down Down Down Right
sleep 0.5
import -window root "$work/tray-menu-interval.png" 2>/dev/null || true
xdotool key Escape Up Return
wait_for 100 requests_reach 2 || { echo "\"Jetzt prüfen\" did not check"; exit 1; }
sleep 1
# The window is shown now (the warning showed it): a check with the window shown does not
# notify again, and the 90 % warning comes once per run.
[ "$(lines)" -eq "$first" ] || { echo "a shown window notified"; exit 1; }

# "Ende" is the last entry.
xdotool mousemove --window "$icon" 5 5 click 3
sleep 1
xdotool key Up Return
wait_for 100 ended "$pid" || { echo "\"Ende\" did not end the program"; exit 1; }

# A second autostart run in the same month: the warning box again, no second notification.
"$work/app/quorvane" /AUTOSTART &
pid=$!
wait_for 150 requests_reach 3 || { echo "the second run did not check"; exit 1; }
wait_for 100 box_open || { echo "no warning box in the second run"; exit 1; }
sleep 1
[ "$(lines)" -eq "$first" ] || { echo "notified twice in one month:"; cat "$record"; exit 1; }
kill "$pid"
wait "$pid" || true
echo "notified once while hidden, tray menu checks and ends, history written"
SESSION

e2e_screen 1024x768x24 dbus-run-session -- bash "$work/session.sh" "$work" "$notification_server"
