#!/usr/bin/env bash
# The password in the desktop's keyring, in the real program on a virtual screen with openbox.
# With a keyring (a real gnome-keyring-daemon on the test's own session bus): the user
# types the password, ends the program and starts it again; the field is filled from the
# keyring, a check goes through with it, the INI holds no password, secret-tool finds the entry
# under the attributes the README names, and quorvane-check reads the same entry. Without a
# session bus: everything as before there was a keyring, the password scrambled in the INI.
# Usage: keyring.sh PROGRAM DEMO_SERVER PAGE CHECK_PROGRAM
set -euo pipefail
program=$1 demo_server=$2 page=$3 check=$4

. "$(dirname "$0")/lib.sh"

for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

e2e_begin "$program"
e2e_serve "$demo_server" "$page"
# The user has yet to type the password: the demo server's INI without it.
sed -i '/^3=/d' "$work/app/Quorvane.INI"
cp "$work/app/Quorvane.INI" "$work/Quorvane.INI.start"
cp "$check" "$work/app/quorvane-check"
# The check loads the keyring from its own folder when the INI holds no password.
cp "$(dirname "$check")/quorvane_keyring.so" "$work/app/"
export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1
unset http_proxy HTTP_PROXY all_proxy ALL_PROXY

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. "$e2e_lib"
work=$1 mode=$2
e2e_case=$mode e2e_fail_shot=$work/fail-$mode.png
app=$work/app/quorvane
ini=$work/app/Quorvane.INI
password=quorvane-demo
authority=$(sed -n 's#^http://\([^/]*\)/.*#\1#p' "$work/server.log" | head -n 1)
user=demo@$authority
e2e_after_fail() { e2e_copy_shots; }

if [ "$mode" = keyring ]; then
    # Unlocked with a test password from standard input, as a login would unlock it.
    printf 'Testschlüssel' | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >"$work/keyring.log" 2>&1 &
    # It ends with the session it belongs to.
    trap 'kill $! 2>/dev/null || true' EXIT
    secrets_owned() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
            | grep 'boolean true' >/dev/null
    }
    wait_for 100 secrets_owned || fail "gnome-keyring-daemon did not take the Secret Service's name"
fi
openbox --sm-disable >"$work/openbox-$mode.log" 2>&1 &
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null' \
    || fail "openbox did not start"

main_window() { xdotool search --onlyvisible --pid "$1" --name '^Quorvane$' 2>/dev/null | sort -n | head -n 1; }
# The program's top-level windows as the window manager lists them, one per line.
top_windows() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$1" ] && echo "$w"
    done
    return 0
}
start() {
    "$app" >>"$work/app-$mode.log" 2>&1 &
    pid=$!
    wait_for 200 sh -c "xdotool search --onlyvisible --pid $pid --name '^Quorvane\$' >/dev/null 2>&1" \
        || fail "no window"
    win=$(main_window "$pid")
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" \
        || fail "the window cannot be given the focus"
    sleep 1
}
end() {
    xdotool key --clearmodifiers alt+e || fail "Alt+E could not be typed"
    wait_for 100 sh -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end"
}
# The INI's password key: "3=" once the keyring holds the password.
ini_password() { sed -n 's/^3=//p' "$ini"; }
requests() { grep -c '^Anfrage' "$work/server.log" || true; }
# "&Prüfen" and the answer: one more request, with the demo credentials, and no message box.
check_goes_through() {
    local before
    before=$(requests)
    # A click: Alt+P is also the mnemonic of "Autosto&p".
    xdotool mousemove --window "$win" 383 296 click 1 || fail "\"&Prüfen\" could not be clicked"
    wait_for 100 sh -c "[ \$(grep -c '^Anfrage' '$work/server.log') -gt $before ]" \
        || fail "the check sent no request"
    local line
    line=$(grep '^Anfrage' "$work/server.log" | sed -n "$((before + 1))p")
    case $line in *"(angemeldet)") ;; *) fail "the check came without the password: $line" ;; esac
    sleep 2
    [ "$(top_windows "$pid" | wc -l)" -eq 1 ] || fail "a message came up after the check"
}

# First start: the password typed into its field; the Tab that leaves the field stores it.
start
xdotool key --clearmodifiers Tab Tab
xdotool type --delay 30 "$password"
xdotool key --clearmodifiers Tab
sleep 1
import -window root "$work/typed-$mode.png" 2>/dev/null || true
end

if [ "$mode" = keyring ]; then
    [ "$(ini_password)" = "" ] || fail "the INI holds a password: 3=$(ini_password)"
    grep '^3=$' "$ini" >/dev/null || fail "the INI's password key is not the empty value"
    [ "$(secret-tool lookup user "$user" server Quorvane)" = "$password" ] \
        || fail "secret-tool finds no entry for user=$user server=Quorvane"
    secret-tool search --all user "$user" server Quorvane >"$work/search.txt" 2>&1
    grep -x "label = Quorvane: $user" "$work/search.txt" >/dev/null \
        || fail "the entry's label: $(cat "$work/search.txt")"
    grep -x "schema = org.qt.keychain" "$work/search.txt" >/dev/null \
        || fail "the entry's schema: $(cat "$work/search.txt")"
else
    [ -n "$(ini_password)" ] || fail "the INI holds no password"
    ! grep "$password" "$ini" >/dev/null || fail "the INI holds the password in the clear"
fi

# Second start: the field filled (from the keyring, or the INI as before) and a check with it.
start
# The password field's tooltip says where the password is.
xdotool mousemove --window "$win" 490 86
sleep 2
import -window root "$work/restart-$mode.png" 2>/dev/null || true
check_goes_through
import -window root "$work/checked-$mode.png" 2>/dev/null || true
end
if [ "$mode" = keyring ]; then
    [ "$(ini_password)" = "" ] || fail "the INI holds a password after the second run"
    # The headless check finds the same entry.
    "$work/app/quorvane-check" -v >"$work/check.txt" 2>&1 || fail "quorvane-check: $(cat "$work/check.txt")"
    grep "Das Passwort aus dem Schlüsselbund der Sitzung, Eintrag „Quorvane: $user“" \
        "$work/check.txt" >/dev/null || fail "quorvane-check -v: $(cat "$work/check.txt")"
fi
e2e_copy_shots
echo "keyring e2e ($mode): passed"
SESSION

# On the test's own session bus (e2e_screen), where the keyring is the one the session starts.
e2e_screen 1024x768x24 bash "$work/session.sh" "$work" keyring
# Without a session bus: the same, as before there was a keyring.
cp "$work/Quorvane.INI.start" "$work/app/Quorvane.INI"
e2e_bus=none
e2e_screen 1024x768x24 bash "$work/session.sh" "$work" none
