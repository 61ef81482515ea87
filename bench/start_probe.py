#!/usr/bin/env python3
"""Times a program's start in a real window, each turn of its event loop
included, paired against a baseline program in turn.

    bench/start_probe.py --runs 5 --title bank100k \
        -- build-release/src/fenu /tmp/bank100k.case \
        --vs 'build-release/bench/bench_barewindow bare' --vs-title bare

Needs DISPLAY (Xvfb with a window manager), xdotool and strace. Each run
starts the program under strace, which notes the main thread's waits for
events (poll, ppoll): a turn of the event loop is the time between two
waits. A poller looks for a shown window whose title holds the given text.
Per run: when that window was shown, with the main thread's CPU time and
its wait for a core until then (a loaded machine stretches the wall times,
not the CPU); when it was usable (shown, and no turn
over 100 ms after that point ends later); when it settled (its first wait
of 100 ms or more after the window was shown); the longest turn; the turns over
100 ms; the process's peak memory. strace adds a little to every wait, the
same for both programs. The figures are wall times: give the machine's load
with them (uptime is printed before and after).
"""
import argparse
import os
import re
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LONG_TURN = 0.100

LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(<\.\.\. )?p?poll(.*?)(<(\d+\.\d+)>)?$")


def window_shown(title, env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def peak_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def program_pid(strace_pid):
    found = subprocess.run(["pgrep", "-P", str(strace_pid)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    pids = found.stdout.split()
    return int(pids[0]) if pids else None


def main_thread_times(pid):
    """CPU and run-queue wait of the main thread so far, and the process's CPU, in seconds."""
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as sched:
            cpu, waited = [int(v) / 1e9 for v in sched.read().split()[:2]]
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
            process = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        return cpu, waited, process
    except (OSError, ValueError, IndexError):
        return None


def main_thread_waits(trace):
    """(start, end) of each wait of the traced program's first process."""
    waits = []
    open_wait = None
    main = None
    with open(trace) as lines:
        for line in lines:
            match = LINE.match(line.strip())
            if not match:
                continue
            pid = int(match.group(1))
            if main is None:
                main = pid
            if pid != main:
                continue
            stamp = float(match.group(2))
            resumed = match.group(3) is not None
            duration = match.group(6)
            if "<unfinished" in line:
                open_wait = stamp
            elif resumed and open_wait is not None:
                waits.append((open_wait, stamp))
                open_wait = None
            elif duration is not None:
                waits.append((stamp, stamp + float(duration)))
    return main, waits


def stop_traced(traced, trace):
    """Kills the traced program; its main thread's waits and its peak memory in KiB. Removes the trace."""
    main, _ = main_thread_waits(trace)
    peak = peak_kib(main) if main else 0
    if main:
        try:
            os.kill(main, signal.SIGKILL)
        except ProcessLookupError:
            pass
    traced.wait()
    _, waits = main_thread_waits(trace)
    os.unlink(trace)
    return waits, peak


def usable_at(shown, turns):
    """When the window was usable: when it was shown, or the end of a later turn over 100 ms."""
    return max([shown] + [end for begin, end in turns if end - begin > LONG_TURN])


def start_traced(command, env, prefix):
    """The command started under strace, which notes every thread's polls: the process and the trace's file."""
    handle, trace = tempfile.mkstemp(prefix=prefix, suffix=".trace")
    os.close(handle)
    traced = subprocess.Popen(["strace", "--seccomp-bpf", "-f", "-ttt", "-T", "-e", "trace=poll,ppoll", "-o", trace]
                              + command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return traced, trace


def run(command, title, settle, timeout, env):
    started = time.time()
    traced, trace = start_traced(command, env, "start_probe-")
    shown = None
    pid = None
    at_shown = None
    while time.time() - started < timeout and traced.poll() is None:
        pid = pid or program_pid(traced.pid)
        if window_shown(title, env):
            shown = time.time()
            at_shown = main_thread_times(pid) if pid else None
            break
        time.sleep(0.01)
    time.sleep(settle)
    waits, peak = stop_traced(traced, trace)
    turns = [(waits[i][1], waits[i + 1][0]) for i in range(len(waits) - 1)]
    if waits:
        turns.insert(0, (started, waits[0][0]))
    long_turns = [(begin - started, end - begin) for begin, end in turns if end - begin > LONG_TURN]
    usable = None
    if shown is not None:
        usable = usable_at(shown, turns) - started
        shown -= started
    # The start's own first turn (libraries, the window made) is the
    # program's start-up, counted in the time to the window; the longest
    # turn counts from the window's first wait on.
    later = [end - begin for begin, end in turns[1:]] or [0.0]
    # Settled: the first wait of 100 ms or more after the window was shown
    # (the start's work after its window done).
    settled = None
    if shown is not None:
        settled = next((begin - started for begin, end in waits
                        if begin - started >= shown and end - begin >= LONG_TURN), None)
    cpu, waited, process = at_shown or (None, None, None)
    return {"shown": shown, "usable": usable, "longest": max(later), "long": long_turns, "peak": peak / 1024.0,
            "cpu": cpu, "waited": waited, "process": process, "settled": settled}


def load():
    with open("/proc/loadavg") as avg:
        return avg.read().split()[0]


def seconds(value):
    return "%.3f" % value if value is not None else "never"


def describe(values, unit, scale=1.0, digits=0):
    values = [v * scale for v in values if v is not None]
    if not values:
        return "none"
    return "min %.*f, median %.*f, max %.*f %s" % (digits, min(values), digits, statistics.median(values), digits,
                                                   max(values), unit)


def program_command(parser, options):
    """The command after "--" on the probe's command line; a probe needs one and a display."""
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command or "DISPLAY" not in os.environ:
        parser.error("a command and DISPLAY are needed")
    return command


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--title", required=True, help="text of the program's window title once it is usable")
    parser.add_argument("--vs", help="the baseline command, one string split as a shell splits words")
    parser.add_argument("--vs-title", help="text of the baseline's window title")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds watched after the window was shown")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--fresh-home", action="store_true",
                        help="each run in a new empty FENU_HOME: a first start")
    parser.add_argument("--remove", action="append", default=[],
                        help="a file removed before each run (a lock file the killed program left)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = program_command(parser, options)
    env = dict(os.environ)
    programs = [("program", command, options.title)]
    if options.vs:
        programs.append(("baseline", shlex.split(options.vs), options.vs_title or options.title))
    print("load before: %s" % load())
    results = {name: [] for name, _, _ in programs}
    for number in range(options.runs):
        for name, cmd, title in programs:
            for leftover in options.remove:
                if os.path.lexists(leftover):
                    os.unlink(leftover)
            if options.fresh_home:
                env["FENU_HOME"] = tempfile.mkdtemp(prefix="start_probe-home-")
            result = run(cmd, title, options.settle, options.timeout, env)
            if options.fresh_home:
                shutil.rmtree(env["FENU_HOME"], ignore_errors=True)
            results[name].append(result)
            print("run %d %s: shown %s s (main thread until then: CPU %s s, waiting for a core %s s; process CPU %s s), "
                  "usable %s s, settled %s s, longest turn %.0f ms, turns over 100 ms: %s; peak %.0f MiB; load %s"
                  % (number + 1, name, seconds(result["shown"]), seconds(result["cpu"]), seconds(result["waited"]),
                     seconds(result["process"]), seconds(result["usable"]), seconds(result["settled"]),
                     result["longest"] * 1000,
                     ", ".join("%.0f ms at %.2f s" % (length * 1000, at) for at, length in result["long"]) or "none",
                     result["peak"], load()))
            sys.stdout.flush()
    for name, _, _ in programs:
        rows = results[name]
        print("%s: shown %s; main thread's CPU until shown %s; usable %s; settled %s; longest turn %s; peak %s" % (
            name, describe([r["shown"] for r in rows], "ms", 1000), describe([r["cpu"] for r in rows], "ms", 1000),
            describe([r["usable"] for r in rows], "ms", 1000), describe([r["settled"] for r in rows], "ms", 1000),
            describe([r["longest"] for r in rows], "ms", 1000),
            describe([r["peak"] for r in rows], "MiB")))
    if options.vs:
        pairs = list(zip(results["program"], results["baseline"]))
        for figure in ("shown", "usable", "settled", "cpu", "peak"):
            ratios = [a[figure] / b[figure] for a, b in pairs if a[figure] and b[figure]]
            print("program / baseline, %s, pair by pair: %s" % (figure, describe(ratios, "x", 1, 2)))
    print("load after: %s" % load())


if __name__ == "__main__":
    main()
