#!/usr/bin/env python3
"""Times opening a case from a running program's window, each turn of its
event loop included, the way start_probe.py times a start.

    bench/open_probe.py --runs 3 --home /tmp/home --click 380,852 --title bank100k \
        --remove /tmp/bank100k.conf2017.lck -- build-release/src/fenu

Needs DISPLAY (Xvfb with a window manager), xdotool and strace, and a
settings folder (--home, copied afresh for each run) whose start page lists
the case among the recent files, where --click finds it. Each run starts the
program under strace, waits for its window and --wait seconds more, clicks,
and polls for a window whose title holds --title. Per run: when that window
was shown after the click, with the main thread's CPU time from the click
until then; when the case was in (the read's progress window, which shows
after 300 ms, gone again; the title when it never showed within 0.5 s);
when the window was usable again (that moment, or the end of a
later turn over 100 ms); the longest turn after the click; the turns over
100 ms; the process's peak memory.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from start_probe import LONG_TURN, describe, load, main_thread_times, program_pid, seconds, stop_traced, usable_at, \
    window_shown


def run(command, options, env):
    handle, trace = tempfile.mkstemp(prefix="open_probe-", suffix=".trace")
    os.close(handle)
    home = tempfile.mkdtemp(prefix="open_probe-home-")
    shutil.copytree(options.home, home, dirs_exist_ok=True, ignore=shutil.ignore_patterns("*.sock", "*.lck"))
    env = dict(env, FENU_HOME=home)
    started = time.time()
    traced = subprocess.Popen(["strace", "--seccomp-bpf", "-f", "-ttt", "-T", "-e", "trace=poll,ppoll", "-o", trace]
                              + command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = None
    while time.time() - started < options.timeout and not window_shown(options.start_title, env):
        pid = pid or program_pid(traced.pid)
        time.sleep(0.05)
    pid = pid or program_pid(traced.pid)
    time.sleep(options.wait)
    before = main_thread_times(pid) if pid else None
    x, y = options.click.split(",")
    clicked = time.time()
    subprocess.run(["xdotool", "mousemove", x, y, "click", "1"], env=env)
    shown = None
    at_shown = None
    while time.time() - clicked < options.timeout:
        if window_shown(options.title, env):
            shown = time.time()
            at_shown = main_thread_times(pid) if pid else None
            break
        time.sleep(0.01)
    # The case is in once the progress window of the read ahead, if it
    # shows (it does after 300 ms), is gone again.
    opened = None
    at_opened = None
    if shown is not None:
        seen = False
        while time.time() - clicked < options.timeout:
            showing = window_shown(options.progress_title, env)
            seen = seen or showing
            if not showing and (seen or time.time() - clicked > 0.5):
                opened = time.time()
                at_opened = main_thread_times(pid) if pid else None
                break
            time.sleep(0.01)
    time.sleep(options.settle)
    waits, peak = stop_traced(traced, trace)
    shutil.rmtree(home, ignore_errors=True)
    turns = [(waits[i][1], waits[i + 1][0]) for i in range(len(waits) - 1)]
    after = [(begin, end) for begin, end in turns if end > clicked]
    long_turns = [(begin - clicked, end - begin) for begin, end in after if end - begin > LONG_TURN]
    usable = None
    if shown is not None:
        usable = usable_at(shown, after) - clicked
        shown -= clicked
    if opened is not None:
        opened = max(opened - clicked, shown)
    cpu = at_shown[0] - before[0] if at_shown and before else None
    cpu_in = at_opened[0] - before[0] if at_opened and before else None
    process_in = at_opened[2] - before[2] if at_opened and before else None
    return {"shown": shown, "opened": opened, "cpu_in": cpu_in, "process_in": process_in, "usable": usable,
            "cpu": cpu, "long": long_turns, "peak": peak / 1024.0,
            "longest": max([end - begin for begin, end in after] or [0.0])}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--home", required=True, help="the settings folder to start from, copied for each run")
    parser.add_argument("--click", required=True, help="x,y of the recent file on the screen")
    parser.add_argument("--title", required=True, help="text of the window title once the case is open")
    parser.add_argument("--progress-title", default="Fall öffnen", help="title of the read's progress window")
    parser.add_argument("--start-title", default="fenu 2018", help="text of the window title after the start")
    parser.add_argument("--wait", type=float, default=4.0, help="seconds after the start before the click")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds watched after the case was shown")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--remove", action="append", default=[], help="a file removed before each run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command or "DISPLAY" not in os.environ:
        parser.error("a command and DISPLAY are needed")
    print("load before: %s" % load())
    rows = []
    for number in range(options.runs):
        for leftover in options.remove:
            if os.path.lexists(leftover):
                os.unlink(leftover)
        result = run(command, options, dict(os.environ))
        rows.append(result)
        print("run %d: title shown %s s after the click (main thread's CPU %s s), case in %s s (main thread's CPU %s s, "
              "process CPU %s s), usable %s s, longest turn %.0f ms, turns over 100 ms: %s; peak %.0f MiB; load %s"
              % (number + 1, seconds(result["shown"]), seconds(result["cpu"]), seconds(result["opened"]),
                 seconds(result["cpu_in"]), seconds(result["process_in"]),
                 seconds(result["usable"]),
                 result["longest"] * 1000,
                 ", ".join("%.0f ms at %.2f s" % (length * 1000, at) for at, length in result["long"]) or "none",
                 result["peak"], load()))
        sys.stdout.flush()
    print("title shown %s; main thread's CPU %s; case in %s; usable %s; longest turn %s; peak %s" % (
        describe([r["shown"] for r in rows], "ms", 1000), describe([r["cpu"] for r in rows], "ms", 1000),
        describe([r["opened"] for r in rows], "ms", 1000),
        describe([r["usable"] for r in rows], "ms", 1000), describe([r["longest"] for r in rows], "ms", 1000),
        describe([r["peak"] for r in rows], "MiB")))
    print("load after: %s" % load())


if __name__ == "__main__":
    main()
