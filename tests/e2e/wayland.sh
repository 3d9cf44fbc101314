#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless): there are no global window
# positions, so none is stored; the size is, and it stays the same from run to run. A second
# start ends and leaves the running copy; SIGTERM ends the program with exit code 0. On a
# session bus of the test's own, or without any.
# Usage: wayland.sh PROGRAM [bus|nobus]
set -euo pipefail
program=$1 bus=${2:-bus}

. "$(dirname "$0")/lib.sh"
case $bus in
    bus) ;;
    nobus) e2e_bus=none ;;
    *) echo "bus or nobus, not $bus"; exit 2 ;;
esac
e2e_own_bus "$@"
# How long an end may take, in tenths of a second (2 s; longer for the sanitizer build).
end_tenths=${QUORVANE_E2E_END_TENTHS:-20}

e2e_begin "$program"
unset DISPLAY
export WAYLAND_DISPLAY=wayland-quorvane QT_QPA_PLATFORM=wayland
store="$XDG_CONFIG_HOME/Velmorin Software/Quorvane.conf"

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
    >"$work/weston.log" 2>&1 &
wait_for 100 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

listening() { compgen -G "$XDG_RUNTIME_DIR/quorvane-*" >/dev/null; }
# Whether the program has taken over SIGTERM (signal 15: bit 14 of the caught mask); before
# that, the signal would end it as the default does, without storing anything.
catches_term() {
    local mask
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
sizes=
for run in 1 2 3; do
    "$work/app/quorvane" &
    pid=$!
    wait_for 100 listening || fail "run $run: the program did not start"
    wait_for 100 catches_term "$pid" || fail "run $run: the program does not take SIGTERM"
    # Give the window a moment to appear; the stored values must not depend on it.
    sleep 1
    if [ "$run" = 2 ]; then
        "$work/app/quorvane" || fail "a second start ended with an error"
        kill -0 "$pid" || fail "a second start ended the running copy"
    fi
    kill -TERM "$pid" || fail "run $run: the program had ended before SIGTERM"
    wait_for "$end_tenths" ended "$pid" || fail "run $run: SIGTERM did not end the program within 2 s"
    wait "$pid" || fail "run $run: exit code $?"
    [ -f "$store" ] || fail "run $run: no settings stored ($store is missing)"
    ! grep -E '^_(Top|Left)=' "$store" || fail "run $run: a position was stored on Wayland"
    # A grep that finds nothing fails the pipe; the message below says so.
    now=$(grep -E '^_(Width|Height)=' "$store" | xargs || true)
    [ -n "$now" ] || fail "run $run: no size stored"
    [ -z "$sizes" ] || [ "$now" = "$sizes" ] || fail "run $run: size $now, before $sizes"
    sizes=$now
    echo "run $run: $now"
done
echo "wayland: size kept, no position, one copy, clean ends"
