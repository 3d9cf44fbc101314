#!/usr/bin/env bash
# A logon run with "Autosto&p" whose check gives the limit warning: the window comes up with
# the warning, and once the warning is answered the program ends by itself, with exit code 0.
# With a notification area (trayer) the window waited hidden, without one minimized; openbox
# either way. Screenshots go to $QUORVANE_E2E_SHOTS when that is set.
# Usage: autostop_warning.sh PROGRAM DEMO_SERVER PAGE tray|notray
set -euo pipefail
program=$1 demo_server=$2 page=$3 mode=$4

. "$(dirname "$0")/lib.sh"

e2e_own_network "$@"
e2e_begin "$program"
# 1234.56 MB of 1300: above 90 %, so the check warns.
e2e_serve "$demo_server" "$page" 1300
# "Autosto&p" ticked, and "Benutze &LAN" so that a local network counts as online too.
mkdir -p "$XDG_CONFIG_HOME/Velmorin Software"
printf '[General]\nAutoUnload=1\nLAN=1\n' >"$XDG_CONFIG_HOME/Velmorin Software/Quorvane.conf"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 mode=$2
shots=${QUORVANE_E2E_SHOTS:-$work}
e2e_case=$mode e2e_fail_shot=$shots/autostop-$mode-fail.png
end_tenths=${QUORVANE_E2E_END_TENTHS:-20}
slow_tenths=$((end_tenths > 50 ? end_tenths : 50))
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
    || fail "openbox did not start"
if [ "$mode" = tray ]; then
    trayer --edge top --align right --widthtype request --height 32 --transparent false &
    wait_for 200 tray_owned || fail "trayer did not take the tray selection"
fi

"$work/app/quorvane" /AUTOSTART &
pid=$!
# The main window and the warning carry the same title; the main window is created first. The
# tray icon's window carries it too, but is small.
windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | sort -n); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -le 64 ] || echo "$w"
    done
}
two_windows() { [ "$(windows | wc -l)" = 2 ]; }
checked() { grep '^Anfrage 1:' "$work/server.log" >/dev/null; }

wait_for 300 checked || fail "the autostart run did not check"
wait_for 150 two_windows || fail "no warning on screen: $(windows | wc -l) window(s)"
sleep 0.5
import -window root "$shots/autostop-$mode-warning.png"
box=$(windows | tail -n 1)
xdotool windowactivate --sync "$box"
xdotool key --clearmodifiers Return
wait_for "$slow_tenths" ended "$pid" || fail "the program did not end after the warning"
wait "$pid" || fail "the program ended with exit code $?"
echo "autostop ($mode): warning shown, program ended after it"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work" "$mode"
