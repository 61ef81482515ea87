#!/usr/bin/env python3
"""Times "Speichern" (Ctrl+S) of an open case in a real window, each turn
of the window's event loop included.

    bench/save_probe.py --runs 5 --title bank100k --case /tmp/bank100k.tolm2017 \
        -- build-release/src/fenu /tmp/bank100k.tolm2017

Needs DISPLAY (Xvfb with a window manager), xdotool and strace. Each run
starts the program on the case under strace (start_probe.py: a turn is the
time between two waits of the main thread), waits until its window is shown
and settled, changes nothing and presses Ctrl+S in it (the save writes an
unchanged case too). Per run, from the key on: the main thread's CPU until
the file was replaced on disk (its inode or time changed), the longest turn, the
turns over 100 ms, and when the file was replaced.
"""
import argparse
import os
import subprocess
import sys
import time

import start_probe


def identity(path):
    try:
        status = os.stat(path)
        return status.st_ino, status.st_mtime_ns
    except OSError:
        return None


def run(command, title, case, settle, timeout, env):
    started = time.time()
    traced, trace = start_probe.start_traced(command, env, "save_probe-")
    pid = None
    window = None
    while time.time() - started < timeout and traced.poll() is None and not window:
        pid = pid or start_probe.program_pid(traced.pid)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        window = found.stdout.split()[-1].decode() if found.stdout.strip() else None
        time.sleep(0.05)
    time.sleep(settle)
    before = identity(case)
    cpu_before = start_probe.main_thread_times(pid)
    pressed = time.time()
    subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "ctrl+s"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    replaced = None
    while time.time() - pressed < timeout and replaced is None:
        if identity(case) not in (before, None):
            replaced = time.time()
        time.sleep(0.005)
    cpu_after = start_probe.main_thread_times(pid)
    time.sleep(1.0)
    waits, _ = start_probe.stop_traced(traced, trace)
    turns = [(waits[i][1], waits[i + 1][0]) for i in range(len(waits) - 1)]
    after = [(begin, end) for begin, end in turns if end > pressed]
    return {
        "replaced": replaced - pressed if replaced else None,
        "cpu": cpu_after[0] - cpu_before[0] if cpu_before and cpu_after else None,
        "longest": max([end - begin for begin, end in after] or [0.0]),
        "long": [(begin - pressed, end - begin) for begin, end in after if end - begin > start_probe.LONG_TURN],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--title", required=True, help="text of the case window's title")
    parser.add_argument("--case", required=True, help="the case file the program opens and saves")
    parser.add_argument("--settle", type=float, default=4.0, help="seconds waited after the window was shown")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = start_probe.program_command(parser, options)
    env = dict(os.environ)
    rows = []
    print("load before: %s" % start_probe.load())
    for number in range(options.runs):
        lock = options.case + ".lck"
        if os.path.lexists(lock):
            os.unlink(lock)
        result = run(command, options.title, options.case, options.settle, options.timeout, env)
        rows.append(result)
        print("run %d: on disk %s s after the key, main thread CPU until then %s s, longest turn %.0f ms, "
              "turns over 100 ms: %s; load %s"
              % (number + 1, start_probe.seconds(result["replaced"]), start_probe.seconds(result["cpu"]),
                 result["longest"] * 1000,
                 ", ".join("%.0f ms at %.2f s" % (length * 1000, at) for at, length in result["long"]) or "none",
                 start_probe.load()))
        sys.stdout.flush()
    print("on disk %s; main thread's CPU %s; longest turn %s" % (
        start_probe.describe([r["replaced"] for r in rows], "ms", 1000),
        start_probe.describe([r["cpu"] for r in rows], "ms", 1000),
        start_probe.describe([r["longest"] for r in rows], "ms", 1000)))
    print("load after: %s" % start_probe.load())


if __name__ == "__main__":
    main()
