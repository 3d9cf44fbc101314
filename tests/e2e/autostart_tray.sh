#!/usr/bin/env bash
# An autostart run shows nothing but its tray icon; a press on the icon shows the window.
# Runs the real program on a virtual screen with trayer as the notification area.
# Usage: autostart_tray.sh PROGRAM DEMO_SERVER PAGE
set -euo pipefail
program=$1 demo_server=$2 page=$3

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"

e2e_serve "$demo_server" "$page"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1
trayer --edge top --align right --widthtype request --height 32 --transparent false &
# The notification area must be there first: without one an autostart run waits minimized.
# It is there once trayer owns the tray selection, which comes after its window.
wait_for 200 tray_owned || { echo "trayer did not take the tray selection"; exit 1; }
"$work/app/quorvane" /AUTOSTART &
pid=$!

visible_main() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null || true; }

icon=
for _ in $(seq 200); do
    icon=$(tray_icon "$pid")
    [ -n "$icon" ] && break
    sleep 0.1
done
[ -n "$icon" ] || { echo "no tray icon appeared"; exit 1; }
sleep 0.5
if [ -n "$(visible_main)" ]; then
    echo "the main window is visible in an autostart run"
    exit 1
fi

xdotool mousemove --window "$icon" 5 5 click 1
for _ in $(seq 50); do
    [ -n "$(visible_main)" ] && break
    sleep 0.1
done
[ -n "$(visible_main)" ] || { echo "a press on the tray icon did not show the window"; exit 1; }
import -window root "$work/after-press.png" 2>/dev/null || true
kill "$pid"
wait "$pid" || true
echo "tray icon shown, window hidden until the press, shown after it"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work"
