#!/bin/sh
# Runs a test with its address space capped, for it and every process it starts (the program,
# Xvfb, a window manager). A fault that lets memory run away then fails the test within
# moments, with a message, instead of taking the machine down.
# Usage: memory_cap.sh MIB COMMAND [ARGUMENT...]
cap=$1
shift
if ! ulimit -v $((cap * 1024)); then
    echo "memory_cap: cannot cap the address space at $cap MiB" >&2
    exit 1
fi
"$@"
status=$?
if [ "$status" -gt 128 ]; then
    echo "memory_cap: $(basename "$1") ended by signal $((status - 128)). It ran with its address" \
        "space capped at $cap MiB: a failed allocation above (std::bad_alloc, \"out of memory\")" \
        "means it asked for more than that." >&2
fi
exit "$status"
