# Set-up shared by the end-to-end tests; sourced after `set -euo pipefail`, by the session
# scripts run on a screen too. Every failure must say what failed.
#
#   e2e_begin [PROGRAM]       work folder $work with its own home and no session bus; the program
#                             at $work/app/quorvane
#   e2e_serve SERVER PAGE     loopback demo server that stores credentials in $work/app/Quorvane.INI
#   e2e_screen WxHxD CMD...   runs CMD on a virtual screen of its own
#   wait_for TENTHS CMD...    waits up to TENTHS tenths of a second for CMD to succeed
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

e2e_begin() {
    work=$(mktemp -d)
    trap e2e_cleanup EXIT
    mkdir -p "$work/app" "$work/home/.config"
    [ $# -eq 0 ] || cp "$1" "$work/app/quorvane"
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    # No session bus unless the test starts one (dbus-run-session): the program never reaches
    # the keyring of the desktop the tests run on.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/no-bus
    unset QT_QPA_PLATFORM
}

# A limit so high that no warning comes.
e2e_serve() {
    "$1" --page "$2" --ini "$work/app/Quorvane.INI" --limit 1000000 >"$work/server.log" 2>&1 &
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
    xvfb-run -a -n $((100 + $$ % 800)) -e "$work/xvfb.log" -s "-noreset -screen 0 ${size}" "$@"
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
