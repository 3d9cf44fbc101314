#!/usr/bin/env bash
# The real program on a virtual screen as a user meets it: five starts and ends in a row keep
# the window where it was, a second start hands over to the running copy, SIGTERM ends the
# program cleanly, a killed copy does not block the next start. With a window manager
# (openbox, which frames windows and reports the frame late) and no notification area, hiding
# minimizes to the task bar; a notification area that appears later takes the window. On a
# session bus of the test's own, or without any (a desktop session without D-Bus).
# Usage: desktop.sh PROGRAM DEMO_SERVER PAGE openbox|bare [bus|nobus]
set -euo pipefail
program=$1 demo_server=$2 page=$3 mode=$4 bus=${5:-bus}

. "$(dirname "$0")/lib.sh"
case $bus in
    bus) ;;
    nobus) e2e_bus=none ;;
    *) echo "bus or nobus, not $bus"; exit 2 ;;
esac

e2e_begin "$program"

e2e_serve "$demo_server" "$page"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 mode=$2
e2e_fail_shot=$work/fail.png
app=$work/app/quorvane
# How long an end may take, in tenths of a second (2 s; longer for the sanitizer build).
end_tenths=${QUORVANE_E2E_END_TENTHS:-20}
# Ends that have no bound of their own (Alt+E, a second start): at least 5 s.
slow_tenths=$((end_tenths > 50 ? end_tenths : 50))
store="$XDG_CONFIG_HOME/Velmorin Software/Quorvane.conf"
e2e_after_fail() { e2e_copy_shots; }

if [ "$mode" = openbox ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
        || fail "openbox did not start"
fi

# The main window is the program's first window of that name; short-lived helper windows
# come later.
main_window() { xdotool search --pid "$1" --name '^Quorvane$' 2>/dev/null | sort -n | head -n 1; }
has_main_window() { [ -n "$(main_window "$1")" ]; }
# No grep -q in pipes: it would end the pipe early, and pipefail would count that as failure.
viewable() { xwininfo -id "$1" 2>/dev/null | grep 'Map State: IsViewable' >/dev/null; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { [ "$(wm_state "$1")" = Iconic ]; }
framed() { [ "$mode" = bare ] || xprop -id "$1" _NET_FRAME_EXTENTS | grep '=' >/dev/null; }
# Stored placement as outer pixels in the same order.
stored() {
    local key
    for key in _Left _Top _Width _Height; do
        echo $(($(sed -n "s/^$key=//p" "$store") / 15))
    done | xargs
}
focus() {
    if [ "$mode" = openbox ]; then
        xdotool windowactivate --sync "$1" || fail "window $1 cannot be activated"
    else
        xdotool windowfocus --sync "$1" || fail "window $1 cannot be given the focus"
    fi
}
start() {
    "$app" "$@" &
    pid=$!
}
end_with_alt_e() {
    focus "$1"
    xdotool key --clearmodifiers alt+e || fail "Alt+E could not be typed"
    wait_for "$slow_tenths" ended "$2" || fail "Alt+E did not end the program"
    wait "$2" || fail "the program ended with an error"
}

# Five starts and ends in a row: the window reopens where it was closed, to the pixel.
previous=
for run in 1 2 3 4 5; do
    start
    wait_for 100 has_main_window "$pid" || fail "run $run: no window"
    win=$(main_window "$pid")
    wait_for 50 viewable "$win" || fail "run $run: window not shown"
    settled "$win" || fail "run $run: the window does not settle"
    if [ "$run" = 1 ]; then
        # Somewhere other than the first start's centre, and another size.
        focus "$win"
        xdotool windowsize "$win" 640 500 windowmove "$win" 37 29
        settled "$win" || fail "run 1: the window does not settle after moving"
    fi
    now=$(outer "$win")
    [ -z "$previous" ] || [ "$now" = "$previous" ] || fail "run $run: at $now, closed at $previous"
    end_with_alt_e "$win" "$pid"
    [ "$(stored)" = "$now" ] || fail "run $run: stored $(stored), closed at $now"
    previous=$now
    echo "run $run: $now"
done
import -window root "$work/placement.png" 2>/dev/null || true

# A second start hands over to the running copy; with /AUTOSTART it ends quietly.
start
first=$pid
wait_for 100 has_main_window "$first" || fail "no window"
win=$(main_window "$first")
wait_for 50 viewable "$win" || fail "window not shown"
if [ "$mode" = openbox ]; then
    # No notification area: "&Ausblenden" minimizes to the task bar, where it can be found.
    settled "$win" || fail "the window does not settle"
    focus "$win"
    xdotool key --clearmodifiers alt+a
    wait_for 50 iconic "$win" || fail "Ausblenden without a notification area: $(wm_state "$win")"
    xdotool search --name '^Quorvane$' | grep -x "$win" >/dev/null || fail "the minimized window is not found"
    xdotool windowactivate --sync "$win"
    wait_for 50 viewable "$win" || fail "the minimized window cannot be raised"
    xdotool key --clearmodifiers alt+a
    wait_for 50 iconic "$win" || fail "second Ausblenden: $(wm_state "$win")"
fi
start /AUTOSTART
wait_for "$slow_tenths" ended "$pid" || fail "a second autostart run keeps running"
wait "$pid" || fail "a second autostart run ended with an error"
if [ "$mode" = openbox ]; then
    iconic "$win" || fail "a second autostart run showed the window"
fi
start
wait_for "$slow_tenths" ended "$pid" || fail "a second start keeps running"
wait "$pid" || fail "a second start ended with an error"
wait_for 50 viewable "$win" || fail "a second start did not show the running copy's window"
[ "$mode" = bare ] || [ "$(wm_state "$win")" = Normal ] || fail "after a second start: $(wm_state "$win")"
[ "$(xdotool search --onlyvisible --name '^Quorvane$' | wc -l)" = 1 ] || fail "more than one window"
kill -0 "$first" || fail "the running copy ended"

# SIGTERM: the placement is stored and the program ends at once, with exit code 0.
settled "$win" || fail "the window does not settle before SIGTERM"
xdotool windowmove "$win" 101 77
settled "$win" || fail "the window does not settle after moving"
now=$(outer "$win")
kill -TERM "$first"
wait_for "$end_tenths" ended "$first" || fail "SIGTERM did not end the program within 2 s"
wait "$first" || fail "SIGTERM: exit code $?"
[ "$(stored)" = "$now" ] || fail "SIGTERM stored $(stored), the window was at $now"

# A copy killed outright leaves nothing that blocks the next start.
start
killed=$pid
wait_for 100 has_main_window "$killed" || fail "no window before SIGKILL"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
start
wait_for 100 has_main_window "$pid" || fail "a killed copy blocks the next start"
kill -TERM "$pid"
wait_for "$end_tenths" ended "$pid" || fail "SIGTERM did not end the program"

if [ "$mode" = openbox ]; then
    # An autostart run without a notification area waits minimized; a panel that starts 3 s
    # later gets the icon and the window goes into it.
    start /AUTOSTART
    auto=$pid
    wait_for 100 has_main_window "$auto" || fail "autostart run: no window"
    win=$(main_window "$auto")
    wait_for 50 iconic "$win" || fail "autostart run without a notification area: $(wm_state "$win")"
    sleep 3
    trayer --edge top --align right --widthtype request --height 32 --transparent false &
    tray_icon() {
        local w
        for w in $(xdotool search --pid "$auto" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ] && [ "$WIDTH" -gt 1 ] && viewable "$w"; then
                echo "$w"
                return
            fi
        done
    }
    has_tray_icon() { [ -n "$(tray_icon)" ]; }
    wait_for 100 has_tray_icon || fail "the late notification area got no icon"
    hidden() { ! viewable "$win" && ! iconic "$win"; }
    wait_for 50 hidden || fail "the window did not go into the notification area"
    import -window root "$work/late-tray.png" 2>/dev/null || true
    xdotool mousemove --window "$(tray_icon)" 5 5 click 1
    wait_for 50 viewable "$win" || fail "a press on the late icon did not show the window"
    kill -TERM "$auto"
    wait_for "$end_tenths" ended "$auto" || fail "SIGTERM did not end the autostart run"
fi
e2e_copy_shots
echo "desktop ($mode): placement kept, one copy, clean ends"
SESSION

e2e_screen 1024x768x24 bash ${QUORVANE_E2E_TRACE:+-x} "$work/session.sh" "$work" "$mode"
