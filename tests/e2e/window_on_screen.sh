#!/usr/bin/env bash
# A place and size stored on a larger screen: the window opens wholly on this one, and the
# stored values stay until the user moves the window. Twice, under openbox, with a
# notification area (trayer) or without: a 1280 x 1024 screen at scale 2 (640 x 512 logical
# pixels) and a 1024 x 768 screen. Screenshots go to $QUORVANE_E2E_SHOTS when that is set.
# Usage: window_on_screen.sh PROGRAM tray|notray
set -euo pipefail
program=$1 mode=$2

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 mode=$2 width=$3 height=$4 scale=$5 left=$6 top=$7
shots=${QUORVANE_E2E_SHOTS:-$work}
name=$mode-${width}x$height-scale$scale
e2e_case=$name e2e_fail_shot=$shots/on-screen-$name-fail.png
store="$XDG_CONFIG_HOME/Velmorin Software/Quorvane.conf"
end_tenths=${QUORVANE_E2E_END_TENTHS:-20}
slow_tenths=$((end_tenths > 50 ? end_tenths : 50))
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
    || fail "openbox did not start"
[ "$mode" = notray ] || trayer --edge top --align right --widthtype request --height 32 \
    --transparent false &
export QT_SCALE_FACTOR=$scale

# The main window: the tray icon's window carries the same name, but is small.
main_window() {
    local w
    for w in $(xdotool search --pid "$1" --name '^Quorvane$' 2>/dev/null | sort -n); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -gt 100 ] && { echo "$w"; return; }
    done
}
has_main_window() { [ -n "$(main_window "$1")" ]; }
placement() { grep -E '^_(Top|Left|Width|Height)=' "$store" | sort | xargs; }
start() {
    "$work/app/quorvane" &
    pid=$!
    wait_for 100 has_main_window "$pid" || fail "no window"
    win=$(main_window "$pid")
    settled "$win" || fail "the window does not settle"
}
end_with_alt_e() {
    xdotool windowactivate --sync "$win" || fail "the window cannot be activated"
    xdotool key --clearmodifiers alt+e || fail "Alt+E could not be typed"
    wait_for "$slow_tenths" ended "$pid" || fail "Alt+E did not end the program"
    wait "$pid" || fail "the program ended with an error"
}
on_screen() {
    local x y w h
    read -r x y w h < <(outer "$win")
    echo "$name: ${w}x$h at $x,$y"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$width" ] && [ $((y + h)) -le "$height" ]
}

# Left on a larger screen, 1116 x 838 logical pixels: the corner lies on this screen, most of
# the window does not.
mkdir -p "$(dirname "$store")"
printf '[General]\n_Top=%d\n_Left=%d\n_Width=16740\n_Height=12570\n' $((top * 15)) $((left * 15)) \
    >"$store"
stored=$(placement)
for run in 1 2; do
    start
    on_screen || fail "run $run: the window reaches beyond the ${width}x$height screen"
    [ "$run" = 2 ] || import -window root "$shots/on-screen-$name.png"
    end_with_alt_e
    [ "$(placement)" = "$stored" ] || fail "run $run: stored $(placement), had $stored"
done

# Moved by the user: now that place is kept.
start
xdotool windowmove "$win" 20 40
settled "$win" || fail "the window does not settle after moving"
read -r x y w h < <(outer "$win")
end_with_alt_e
# Stored in logical pixels: at scale 2 an odd screen pixel rounds either way.
near() { # stored twips, screen pixels
    local d=$(($1 * scale / 15 - $2))
    [ "${d#-}" -le "$scale" ]
}
read -r left top wide high < <(for key in _Left _Top _Width _Height; do
    sed -n "s/^$key=//p" "$store"
done | xargs)
near "$left" "$x" && near "$top" "$y" && near "$wide" "$w" && near "$high" "$h" \
    || fail "after a move: stored $(placement), the window was at $x $y $w $h"
echo "$name: on the screen, stored values kept until moved"
SESSION

# The first as found with scale 2: the window at 361,310 of 640 x 512 logical pixels.
e2e_screen 1280x1024x24 bash ${QUORVANE_E2E_TRACE:+-x} "$work/session.sh" "$work" "$mode" 1280 1024 2 361 310
e2e_screen 1024x768x24 bash ${QUORVANE_E2E_TRACE:+-x} "$work/session.sh" "$work" "$mode" 1024 768 1 900 600
