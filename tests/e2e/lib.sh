# Set-up shared by the end-to-end tests; sourced after `set -euo pipefail`, by the session
# scripts run on a screen too. Every failure must say what failed.
#
#   e2e_own_network "$@"      runs the script again where the machine is online through loopback
#   e2e_begin [PROGRAM]       work folder $work with its own home; the program at $work/app/quorvane
#   e2e_serve SERVER PAGE [LIMIT]
#                             loopback demo server that stores credentials in $work/app/Quorvane.INI
#   e2e_screen WxHxD CMD...   runs CMD on a virtual screen of its own, on the test's session bus
#   e2e_own_bus "$@"          runs the script again on the test's session bus (no screen)
#   e2e_bus=own|none          set before e2e_begin: a session bus of the test's own (the
#                             default), or none at all; never the machine's
#   wait_for TENTHS CMD...    waits up to TENTHS tenths of a second for CMD to succeed
#   fail MESSAGE...           says what failed (with $e2e_case where a script runs several),
#                             keeps a screenshot at $e2e_fail_shot when set, runs
#                             e2e_after_fail when defined, and ends the script
#   e2e_copy_shots            copies the screenshots of $work to $QUORVANE_E2E_SHOTS, if set
#   ended PID                 the process has ended
#   tray_owned                a notification area holds the X11 tray selection of screen 0
#   tray_icon PID             the program's icon in the tray: its only small window there
#   outer WIN                 x y width height of a window with its frame, if it has one
#   framed WIN                the window manager has framed the window
#   settled WIN               framed, and its outer geometry has stopped changing
#
# A session script run on the screen gets the helpers with `. "$e2e_lib"`.
# A script may define e2e_before_cleanup to keep something of $work before it goes.

e2e_lib=$(realpath "${BASH_SOURCE[0]}")
export e2e_lib

# Under `set -e` a failing command ends a script without a word; this names it. The trap
# holds at a script's top level only (functions do not inherit it), so a function whose
# command may fail says what failed itself (`|| fail …`).
e2e_failed_command() {
    echo "FAIL: ${0##*/}, line $2: $3 (exit status $1)"
}
trap 'e2e_failed_command $? "$LINENO" "$BASH_COMMAND"' ERR

wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

fail() {
    echo "FAIL${e2e_case:+ ($e2e_case)}: $*"
    [ -z "${e2e_fail_shot:-}" ] || import -window root "$e2e_fail_shot" 2>/dev/null || true
    ! declare -F e2e_after_fail >/dev/null || e2e_after_fail
    exit 1
}

e2e_copy_shots() {
    [ -z "${QUORVANE_E2E_SHOTS:-}" ] || cp "$work"/*.png "$QUORVANE_E2E_SHOTS"/ 2>/dev/null || true
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# The first visible window of a process, waited for up to 20 s; empty when none came.
visible_window() {
    local window=
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    printf '%s' "$window"
}

tray_owned() {
    /usr/bin/python3 - <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
PY
}

tray_icon() {
    local w
    for w in $(xdotool search --pid "$1" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ] && [ "$WIDTH" -gt 1 ]; then
            echo "$w"
            return
        fi
    done
}

framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep '=' >/dev/null; }

# Without a window manager there are no frame extents and the frame is nothing.
outer() {
    local win=$1 l=0 r=0 t=0 b=0 x y w h extents
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | sed 's/,//g' || true)
    [ -z "$extents" ] || read -r l r t b <<<"$extents"
    x=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$win" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$win" | sed -n 's/.*Height: *//p')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

settled() {
    local win=$1 last= same=0 now
    wait_for 50 framed "$win" || return 1
    for _ in $(seq 50); do
        now=$(outer "$win")
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 3 ] && return 0
        else
            same=0 last=$now
        fi
        sleep 0.1
    done
    return 1
}

# What the caller's desktop would bring in: a platform theme (GTK, with its accessibility
# bridge), an input method, scaling, a Wayland session. The program meets the same bare
# desktop wherever the suite runs.
e2e_desktop_variables=(XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION
    GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION WAYLAND_DISPLAY QT_QPA_PLATFORM
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_IM_MODULE QT_IM_MODULES XMODIFIERS GTK_MODULES
    QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI)

# The session bus is the test's choice, never the machine's: the machine's bus (or its lack)
# would decide what the program and Qt find there. Without any address, libdbus tries to
# start a bus for the X display through dbus-launch: where that is not installed, it fails
# and leaves its read buffer behind; where it is, the bus outlives the test. An address that
# leads nowhere is "no bus" without either.
e2e_bus=${e2e_bus:-own}

e2e_begin() {
    work=$(mktemp -d)
    trap e2e_cleanup EXIT
    mkdir -p "$work/app" "$work/home/.config"
    if [ $# -gt 0 ]; then
        cp "$1" "$work/app/quorvane"
        # The modules the program loads from its own folder: the transfer on its first check,
        # the 2D chart at the chart's first fill.
        local module
        for module in quorvane_transfer.so quorvane_chart2d.so; do
            [ ! -f "$(dirname "$1")/$module" ] || cp "$(dirname "$1")/$module" "$work/app/"
        done
    fi
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    unset "${e2e_desktop_variables[@]}"
    # Replaced by the test's own bus inside e2e_screen and e2e_own_bus.
    [ -n "${QUORVANE_E2E_OWN_BUS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
    # The test's bus starts no keyring by itself: the machine's gnome-keyring would ask on the
    # screen for a password for a new keyring. The services in $XDG_RUNTIME_DIR come before
    # the system's; a test that wants a keyring starts one (keyring.sh).
    mkdir -p "$XDG_RUNTIME_DIR/dbus-1/services"
    printf '[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/false\n' \
        >"$XDG_RUNTIME_DIR/dbus-1/services/org.freedesktop.secrets.service"
}

# For a script that runs the program without e2e_screen: the rest of it runs again (before
# anything else happens) on the test's session bus.
e2e_own_bus() {
    if [ "$e2e_bus" = own ] && [ -z "${QUORVANE_E2E_OWN_BUS:-}" ]; then
        QUORVANE_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
    fi
}

# An autostart run checks by itself only once the machine is online, that is, has a default
# route. This runs the calling script again (before anything else) in a network namespace of
# its own whose default route is the loopback interface: online on any machine, and nothing
# can leave it. Exits 77 (skipped) where neither that nor a default route of the machine's is
# there.
e2e_own_network() {
    if [ -z "${QUORVANE_E2E_OWN_NETWORK:-}" ] && unshare -rn true 2>/dev/null; then
        QUORVANE_E2E_OWN_NETWORK=1 exec unshare -rn bash "$0" "$@"
    fi
    if [ -n "${QUORVANE_E2E_OWN_NETWORK:-}" ]; then
        local ip
        ip=$(PATH=$PATH:/usr/sbin:/sbin command -v ip)
        "$ip" link set lo up && "$ip" route add default dev lo
        return
    fi
    awk 'NR > 1 && $2 == "00000000" { found = 1 } END { exit !found }' /proc/net/route || {
        echo "SKIP: no default route and no network namespace"
        exit 77
    }
}

# By default a limit so high that no warning comes.
e2e_serve() {
    "$1" --page "$2" --ini "$work/app/Quorvane.INI" --limit "${3:-1000000}" >"$work/server.log" 2>&1 &
    for _ in $(seq 50); do
        [ -s "$work/app/Quorvane.INI" ] && return 0
        sleep 0.1
    done
    echo "the demo server did not store its settings"
    return 1
}

# Parallel runs would all try display :99 first; start the search somewhere of our own.
# Without -noreset the server resets whenever its last client leaves (between two runs of the
# program on a screen without a window manager), and a program starting then cannot connect.
e2e_screen() {
    local size=$1
    shift
    local bus=()
    [ "$e2e_bus" != own ] || bus=(dbus-run-session --)
    xvfb-run -a -n $((100 + $$ % 800)) -e "$work/xvfb.log" -s "-noreset -screen 0 ${size}" \
        "${bus[@]}" "$@"
}

# Program copies run from inside $work. One can outlive its session by the time it takes to store its settings (much
# longer in the sanitizer build); the folder goes only after it has ended.
e2e_cleanup() {
    local status=$?
    set +e
    declare -F e2e_before_cleanup >/dev/null && e2e_before_cleanup
    # A failure may be the X server's: show what it said.
    [ "$status" -eq 0 ] || [ ! -s "$work/xvfb.log" ] || { echo "--- Xvfb:"; tail -n 20 "$work/xvfb.log"; }
    kill $(jobs -p) 2>/dev/null
    pkill -TERM -f "^$work/" 2>/dev/null
    for _ in $(seq 200); do
        pgrep -f "^$work/" >/dev/null || break
        sleep 0.1
    done
    pkill -KILL -f "^$work/" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work" 2>/dev/null || { sleep 1 && rm -rf "$work"; }
    exit "$status"
}
