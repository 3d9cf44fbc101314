#!/usr/bin/env python3
"""Runs command lines in turn, run for run, and prints the medians of each.

    run_for_run.py RUNS NAME=COMMAND [NAME=COMMAND ...]

Each COMMAND is split by the shell's rules and started RUNS times; within a round every
command runs once, in the order given, so the machine's load weighs on all of them alike.
Per run: wall time from fork to exit, the CPU time (user + system, from wait4, in
microseconds) and the peak RSS the kernel reports. A run that fails stops the script.
Prints one line per command: name, median wall ms, min wall ms, median CPU ms, median peak
RSS MB.
"""
import os
import shlex
import statistics
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    return code, wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def main():
    runs = int(sys.argv[1])
    tools = []
    for entry in sys.argv[2:]:
        name, _, command = entry.partition("=")
        tools.append((name, shlex.split(command)))
    results = {name: [] for name, _ in tools}
    for _ in range(runs):
        for name, argv in tools:
            code, wall, cpu, rss = run_once(argv)
            if code != 0:
                sys.exit(f"{name} ended with {code}: {shlex.join(argv)}")
            results[name].append((wall, cpu, rss))
    for name, _ in tools:
        rows = results[name]
        print(name,
              f"{statistics.median(r[0] for r in rows):.1f}",
              f"{min(r[0] for r in rows):.1f}",
              f"{statistics.median(r[1] for r in rows):.1f}",
              f"{statistics.median(r[2] for r in rows):.1f}")


if __name__ == "__main__":
    main()
