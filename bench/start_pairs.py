#!/usr/bin/env python3
"""Times a start to its shown window against a baseline's, in pairs and
rounds, without a tracer: what the start costs the machine.

    bench/start_pairs.py --rounds 3 --pairs 6 --title "fenu 2018" --size 1110x898 \
        --vs 'build-release/bench/bench_barewindow bare 1110 898' --vs-title bare \
        -- build-release/src/fenu

Needs DISPLAY (Xvfb with a window manager) and xdotool. Each run gets an
empty settings folder (HOME and FENU_HOME: a first start) and a runtime
folder of its own (in memory where the system has one, /dev/shm, as a
desktop session's is), and is ended once a window whose title holds the text
(and, with --size, of one of those sizes) is visible. At that moment it reads from
/proc: the process's CPU time (every thread, user and system), its peak
memory, its page faults and the shared objects it has mapped. The program
and the baseline run in turn; per round the ratios of each pair, with
min, median and max, and the load before and after. The polling (xdotool
every 10 ms) runs in processes of its own and is not counted.
"""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from start_probe import load, peak_kib, program_command


def visible(title, size, env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for window in found.stdout.split():
        if not size:
            return True
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode()
        if any("Geometry: %s\n" % one in geometry for one in size.split()):
            return True
    return False


def process_figures(pid):
    """CPU seconds, peak MiB, page faults and shared objects of a running process."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    faults = int(fields[7]) + int(fields[9])
    objects = set()
    with open("/proc/%d/maps" % pid) as maps:
        for line in maps:
            parts = line.split()
            if len(parts) > 5 and ".so" in os.path.basename(parts[5]):
                objects.add(parts[5])
    return {"cpu": cpu, "peak": peak_kib(pid) / 1024.0, "faults": faults, "objects": len(objects)}


def run(command, title, size, timeout, leftovers):
    for leftover in leftovers:
        if os.path.lexists(leftover):
            os.unlink(leftover)
    home = tempfile.mkdtemp(prefix="start_pairs-home-")
    runtime = tempfile.mkdtemp(prefix="start_pairs-run-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    env = dict(os.environ, HOME=home, FENU_HOME=home, XDG_RUNTIME_DIR=runtime)
    started = time.time()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = None
    try:
        while time.time() - started < timeout and program.poll() is None:
            if visible(title, size, env):
                result = dict(process_figures(program.pid), wall=time.time() - started)
                break
            time.sleep(0.01)
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    if result is None:
        sys.exit("%s: no window titled %s" % (command[0], title))
    return result


def spread(values, digits):
    return "%.*f / %.*f / %.*f" % (digits, min(values), digits, statistics.median(values), digits, max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--title", required=True, help="text of the program's window title")
    parser.add_argument("--size", help="WxH: only a window of that size counts (several, separated by spaces)")
    parser.add_argument("--vs", required=True, help="the baseline command, split as a shell splits words")
    parser.add_argument("--vs-title", required=True)
    parser.add_argument("--vs-size")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--remove", action="append", default=[],
                        help="a file removed before each run (a lock file the ended program left)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = program_command(parser, options)
    baseline = shlex.split(options.vs)
    for number in range(1, options.rounds + 1):
        before = load()
        pairs = []
        for _ in range(options.pairs):
            pairs.append((run(command, options.title, options.size, options.timeout, options.remove),
                          run(baseline, options.vs_title, options.vs_size, options.timeout, options.remove)))
        print("round %d: %d pairs, load %s to %s" % (number, options.pairs, before, load()))
        for figure, unit, digits in (("wall", "s", 3), ("cpu", "s", 2), ("peak", "MiB", 1), ("faults", "", 0)):
            print("  %-6s program %s %s, baseline %s; program / baseline %s" % (
                figure, spread([p[figure] for p, _ in pairs], digits), unit,
                spread([b[figure] for _, b in pairs], digits),
                spread([p[figure] / b[figure] for p, b in pairs], 2)))
        print("  shared objects: program %d, baseline %d" % (pairs[0][0]["objects"], pairs[0][1]["objects"]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
