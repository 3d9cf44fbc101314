#!/usr/bin/env bash
# What a screen reader finds in the real program: names of fields, password role, buttons,
# banners; after a check the chart with its description, and no covered notice.
# Runs on a virtual screen with openbox, a session bus and the accessibility bus.
# Also: the window's class is the one the launcher names, so the desktop ties them together.
# Usage: accessibility.sh PROGRAM DEMO_SERVER PAGE CHECKER LAUNCHER_TEMPLATE
set -euo pipefail
program=$1 demo_server=$2 page=$3 checker=$4 launcher=$5
wm_class=$(sed -n 's/^StartupWMClass=//p' "$launcher")
[ -n "$wm_class" ] || { echo "the launcher names no StartupWMClass"; exit 1; }

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"

e2e_serve "$demo_server" "$page"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 checker=$2 wm_class=$3
openbox >/dev/null 2>&1 &
sleep 1
# Qt speaks AT-SPI when a screen reader asks; this says one does. Debian's own Python, which
# has the AT-SPI client.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/app/quorvane" >"$work/program.log" 2>&1 &
pid=$!
/usr/bin/python3 "$checker" check-start
window=$(xdotool search --onlyvisible --name '^Quorvane$' | head -1 || true)
[ -n "$window" ] || { echo "no visible main window"; exit 1; }
class=$(xprop -id "$window" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
[ "$class" = "$wm_class" ] || { echo "window class $class, launcher says $wm_class"; exit 1; }
import -window root "$work/start.png" 2>/dev/null || true
/usr/bin/python3 "$checker" check-chart "1.000.000 MB"
kill "$pid"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work" "$checker" "$wm_class"
