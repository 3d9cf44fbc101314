#!/usr/bin/env bash
# `make test-deb`: installs the two packages from dist/ as a Debian user does, runs what they
# installed, checks them with lintian, removes and purges them again and looks whether anything
# of them is left and whether the user's own files came through untouched. Needs root or sudo,
# and build/quorvane_demo_server for the check.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}
step() { echo "== $*"; }

shopt -s nullglob
debs=(dist/quorvane_*.deb dist/quorvane-check_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 2 ] || fail "dist/ hält nicht genau die zwei Pakete (zuerst 'make deb')"
server=build/quorvane_demo_server
[ -x "$server" ] || fail "$server fehlt (make test-deb baut ihn)"
for package in quorvane quorvane-check; do
    # The test ends with a purge; an installation of the user's own must not go that way.
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed'; then
        fail "$package ist schon installiert; der Test würde es entfernen"
    fi
done
version=$(dpkg-deb -f "${debs[0]}" Version)

work=$(mktemp -d)
installed=false
server_pid=
cleanup() {
    local status=$?
    set +e
    [ -z "$server_pid" ] || { kill "$server_pid" && wait "$server_pid"; } 2>/dev/null
    $installed && "${sudo_cmd[@]}" dpkg --purge quorvane quorvane-check >/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

step "lintian"
lintian --fail-on error,warning --display-level '>=warning' "${debs[@]}" ||
    fail "lintian meldet Fehler oder Warnungen"

step "Paketinhalt"
# (Listings are taken whole first: a grep -q ending early would break the pipe.)
depends=$(dpkg-deb -f dist/quorvane-check_*.deb Depends)
echo "quorvane-check: Depends: $depends"
[[ $depends =~ libqt6(gui|widgets) ]] && fail "quorvane-check hängt von Qt Gui oder Widgets ab"
# The window keeps a history too, through the SQLite plugin the linker does not record.
window_depends=$(dpkg-deb -f dist/quorvane_*.deb Depends)
[[ $window_depends =~ libqt6sql6-sqlite ]] || fail "quorvane hängt nicht von libqt6sql6-sqlite ab"
# Each file where the desktop, man and the program look for it, in the package it belongs to.
expect() {
    local deb=$1 path=$2 listing
    listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
    grep -qx "\\.$path" <<<"$listing" || fail "$path fehlt in $deb"
}
for path in /usr/bin/quorvane /usr/lib/quorvane/quorvane /usr/lib/quorvane/quorvane_chart2d.so \
    /usr/lib/quorvane/quorvane_chart3d.so \
    /usr/lib/quorvane/quorvane_transfer.so \
    /usr/lib/quorvane/hilfe /usr/share/quorvane/hilfe/index.html \
    /usr/share/applications/quorvane.desktop \
    /usr/share/icons/hicolor/scalable/apps/quorvane.svg \
    /usr/share/metainfo/org.example.quorvane.metainfo.xml /usr/share/man/man1/quorvane.1.gz \
    /usr/share/doc/quorvane/copyright; do
    expect dist/quorvane_*.deb "$path"
done
for path in /usr/bin/quorvane-check /usr/lib/quorvane/quorvane-check \
    /usr/lib/quorvane/quorvane_keyring.so /usr/lib/quorvane/quorvane_proxy.so \
    /usr/share/man/man1/quorvane-check.1.gz /usr/share/doc/quorvane-check/copyright; do
    expect dist/quorvane-check_*.deb "$path"
done

# A home of the test's own with the user's settings and history as sentinels: the per-user
# store, the INI in the configuration folder and the history beside the program's data.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME
sentinels=("$HOME/.config/Velmorin Software/Quorvane.conf"
    "$HOME/.config/Velmorin Software/Quorvane/Quorvane.INI"
    "$HOME/.local/share/quorvane/history.sqlite")
for file in "${sentinels[@]}"; do
    mkdir -p "$(dirname "$file")"
    echo "vom Benutzer: $file" >"$file"
done
touch -d '2026-01-02 03:04:05' "${sentinels[@]}"
home_state() { (cd "$HOME" && find . -printf '%p %y %s %T@ %m\n' | sort && find . -type f -exec sha256sum {} + | sort); }
home_state >"$work/home.before"

step "apt-get install ${debs[*]}"
installed=true
"${sudo_cmd[@]}" apt-get install -y -qq "${debs[@]/#/./}"
status=$(dpkg-query -W -f='${Status}\n' quorvane quorvane-check)
[ "$status" = $'install ok installed\ninstall ok installed' ] || fail "nicht beide Pakete sind installiert"
dpkg -L quorvane quorvane-check | grep -v '^/\.$' | sort -u >"$work/files"

step "quorvane --version ohne Bildschirm"
# The about dialog's version with its letter, then the package's full number.
version_line() { [[ "$1" == "Quorvane V"?*" ($version)" ]]; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY quorvane --version)
version_line "$out" || fail "quorvane --version: '$out', erwartet 'Quorvane V… ($version)'"

step "quorvane-check ohne Qt Gui und Widgets"
needed=$(objdump -p /usr/lib/quorvane/quorvane-check | awk '$1 == "NEEDED" {print $2}')
echo "NEEDED: ${needed//$'\n'/ }"
[[ $needed =~ libQt6(Gui|Widgets) ]] && fail "quorvane-check lädt Qt Gui oder Widgets"

step "quorvane-check gegen den Demo-Server"
mkdir "$work/demo"
"$server" --page tests/data/demo_traffic.html --ini "$work/demo/Quorvane.INI" --limit 1300 \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    [ "$(wc -l <"$work/server.log")" -ge 2 ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "der Demo-Server ist nicht gestartet"
    sleep 0.1
done
status=0
# The check keeps its history in a data folder of its own here, so that the user's history
# sentinel stays untouched; the SQLite plugin the package depends on must store it.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 \
    XDG_DATA_HOME="$work/check-data" quorvane-check --ini "$work/demo/Quorvane.INI") || status=$?
echo "$out"
# The demo month lies above 90 % of the 1300 MB limit.
if [ "$status" -ne 1 ] || [[ $out != "QUORVANE WARNING - "*"limit=1300MB"* ]]; then
    fail "quorvane-check: Status $status"
fi
history=$(XDG_DATA_HOME="$work/check-data" quorvane-check --history --ini "$work/demo/Quorvane.INI")
echo "$history"
[ "$(wc -l <<<"$history")" -eq 2 ] || fail "quorvane-check hat seine Prüfung nicht im Verlauf"
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=

step "Starter"
entry=/usr/share/applications/quorvane.desktop
desktop-file-validate "$entry"
# What the desktop runs: GLib finds the entry by its name and splits its Exec line as it does to
# launch it; the executable it reports (taken as written) must be the same program. Debian's own
# Python, which has python3-gi; a python3 first in PATH may lack it.
found=$(/usr/bin/python3 -c "import gi; gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib
info = Gio.DesktopAppInfo.new('quorvane.desktop')
print(info.get_filename())
print(GLib.shell_parse_argv(info.get_commandline())[1][0])
print(info.get_executable())")
[ "$(sed -n 1p <<<"$found")" = "$entry" ] || fail "der Desktop findet $entry nicht"
for exec_path in "$(sed -n 2p <<<"$found")" "$(sed -n 3p <<<"$found")"; do
    [ "$(readlink -f "$exec_path")" = /usr/lib/quorvane/quorvane ] ||
        fail "Exec '$exec_path' führt nicht zum Programm"
    version_line "$(env -u DISPLAY -u WAYLAND_DISPLAY "$exec_path" --version)" ||
        fail "Exec '$exec_path' startet nicht"
done

step "apt-get remove, apt-get purge"
"${sudo_cmd[@]}" apt-get remove -y -qq quorvane quorvane-check
# Once removed, apt no longer knows packages that came from files; dpkg purges what is left of
# them (with no configuration files of their own, the removal has left nothing for it).
"${sudo_cmd[@]}" dpkg --purge quorvane quorvane-check
installed=false
status=$(dpkg-query -W -f='${db:Status-Abbrev}\n' quorvane quorvane-check 2>/dev/null || true)
! grep -q '^[^u]' <<<"$status" || fail "dpkg kennt die Pakete noch: $status"

step "nichts übrig"
left=0
while IFS= read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        # A folder stays only when another package still owns it (/usr/bin and the like).
        dpkg -S "$path" >/dev/null 2>&1 && continue
    elif [ ! -e "$path" ] && [ ! -L "$path" ]; then
        continue
    fi
    echo "übrig: $path" >&2
    left=1
done <"$work/files"
[ "$left" -eq 0 ] || fail "nach dem Entfernen sind Dateien der Pakete übrig"

step "Einstellungen und Verlauf des Benutzers unberührt"
home_state >"$work/home.after"
diff "$work/home.before" "$work/home.after" || fail "im Home-Ordner hat sich etwas geändert"

echo "make test-deb: alles in Ordnung ($version)"
