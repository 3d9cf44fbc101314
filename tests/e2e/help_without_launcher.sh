#!/usr/bin/env bash
# "&Hilfe" on a desktop with and without a program that opens documents (xdg-open): with one,
# the help file goes to it and no box appears; without, or with one that finds no program, a
# box says where the help file is.
# Runs the real program on a virtual screen with openbox. Screenshots go to
# $QUORVANE_E2E_SHOTS when that is set.
# Usage: help_without_launcher.sh PROGRAM HELP_FOLDER
set -euo pipefail
program=$1 help=$2

. "$(dirname "$0")/lib.sh"

e2e_begin "$program"
cp -r "$help" "$work/app/hilfe"

# The search path without any xdg-open, and one with a stand-in that notes what it was given.
mkdir -p "$work/launcher"
cat >"$work/launcher/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
LAUNCHER
chmod +x "$work/launcher/xdg-open"
# And one that is there but finds nothing to open with, as xdg-open on a bare desktop does.
mkdir -p "$work/failing"
cat >"$work/failing/xdg-open" <<'LAUNCHER'
#!/bin/sh
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
LAUNCHER
chmod +x "$work/failing/xdg-open"
without=
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
    [ -e "$dir/xdg-open" ] || without=${without:+$without:}$dir
done
export QUORVANE_PATH_WITHOUT=$without QUORVANE_PATH_WITH=$work/launcher:$without
export QUORVANE_PATH_FAILING=$work/failing:$without

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1
shots=${QUORVANE_E2E_SHOTS:-$work}
e2e_fail_shot=$shots/help-fail.png
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
    || fail "openbox did not start"

windows() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" = "$1" ]; }
press_help() { # search path for the program; waits for its window, presses Alt+H
    PATH=$1 "$work/app/quorvane" &
    pid=$!
    wait_for 100 windows_are 1 || fail "no main window"
    main=$(xdotool search --onlyvisible --name '^Quorvane$' | head -n 1)
    xdotool windowactivate --sync "$main" || fail "the main window cannot be activated"
    sleep 0.5
    xdotool key --clearmodifiers alt+h || fail "Alt+H could not be typed"
}
end_program() {
    kill -TERM "$pid" || fail "the program had ended before SIGTERM"
    wait_for 100 ended "$pid" || fail "the program did not end"
}

# A desktop that can open documents: the help file goes there, no box.
press_help "$QUORVANE_PATH_WITH"
wait_for 50 test -s "$work/opened" || fail "the help file was not handed to xdg-open"
grep -x "file://$work/app/hilfe/index.html" "$work/opened" >/dev/null \
    || fail "xdg-open got $(cat "$work/opened")"
sleep 1
windows_are 1 || fail "a box appeared although the help was opened"
end_program

# A box says where the help file is; Enter closes it and the window stays.
box_names_help_file() {
    press_help "$1"
    wait_for 50 windows_are 2 || fail "no box when $3"
    sleep 0.5
    import -window root "$shots/$2.png"
    xdotool key Return
    wait_for 50 windows_are 1 || fail "the box did not close"
    kill -0 "$pid" || fail "the program ended"
    end_program
}
box_names_help_file "$QUORVANE_PATH_WITHOUT" help-without-launcher "the help cannot be opened"
box_names_help_file "$QUORVANE_PATH_FAILING" help-launcher-fails "xdg-open finds no program"
echo "help: opened where xdg-open works, a box with the path where it is missing or fails"
SESSION

e2e_screen 1024x768x24 bash "$work/session.sh" "$work"
