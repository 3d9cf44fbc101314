#!/usr/bin/env bash
# The proxy dialog and the about dialog on a 1024 x 768 screen with a real window manager:
# both lie wholly on the screen, and Enter on the retry question means "Ja" (the dialog comes
# back). Screenshots go to $QUORVANE_E2E_SHOTS when that is set.
# Usage: dialogs_on_small_screen.sh PROGRAM
set -euo pipefail
program=$1

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1
shots=${QUORVANE_E2E_SHOTS:-$work}
openbox &
sleep 1
"$work/app/quorvane" &
pid=$!

wait_window() { # name pattern; prints the window id
    local w
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
on_screen() { # window id, what
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$1") || { echo "where $2 is cannot be read"; exit 1; }
    eval "$geometry"
    echo "$2: ${WIDTH}x${HEIGHT} at $X,$Y"
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1024 ] \
        || [ $((Y + HEIGHT)) -gt 768 ]; then
        echo "$2 does not fit the 1024x768 screen"
        exit 1
    fi
}

main=$(wait_window '^Quorvane$') || { echo "no main window"; exit 1; }
xdotool windowactivate --sync "$main"
sleep 0.5
# Keys go to the window that has the focus, as a user's would.
xdotool key alt+l # "Benutze &LAN" enables the proxy box
sleep 0.5
xdotool key alt+y # "Benutze Prox&y" opens the proxy dialog
proxy=$(wait_window 'Proxy-Einstellungen') || { echo "no proxy dialog"; exit 1; }
sleep 1
on_screen "$proxy" "proxy dialog"
import -window root "$shots/proxy-dialog.png"

# An invalid entry, then Enter on the question: the default "Ja" brings the dialog back.
xdotool key ctrl+a
xdotool type "ohne-port"
xdotool key Return
sleep 1
if xdotool search --onlyvisible --name 'Proxy-Einstellungen' >/dev/null 2>&1; then
    echo "the proxy dialog did not close for the question"
    exit 1
fi
import -window root "$shots/retry-question.png"
xdotool key Return
wait_window 'Proxy-Einstellungen' >/dev/null || { echo "Enter on the question did not retry"; exit 1; }
sleep 0.5
xdotool key Escape
sleep 0.5

xdotool windowactivate --sync "$main"
sleep 0.3
xdotool key alt+i
about=$(wait_window '^Info über Quorvane$') || { echo "no about dialog"; exit 1; }
sleep 1
on_screen "$about" "about dialog"
import -window root "$shots/about-dialog.png"
kill "$pid"
echo "dialogs fit the screen, Enter retries"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work"
