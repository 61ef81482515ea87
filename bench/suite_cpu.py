#!/usr/bin/env python3
"""The CPU each test program of a build needs, run on its own.

    bench/suite_cpu.py [BUILD] [JOBS]      (defaults: build, 8)

Runs every test CTest knows in BUILD, JOBS at a time, each with the
environment scripts/test gives it (offscreen, a temporary FENU_HOME in
memory), under /usr/bin/time, and prints the CPU summed over all of them,
then one line per program, costliest first: CPU, user, system (seconds),
minor page faults, wall (seconds), exit status, name. A program's CPU moves
by a tenth and more between runs on a busy machine; compare two builds in
turn, not against an old figure.
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile


def run(test):
    env = dict(os.environ)
    cwd = None
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for pair in prop["value"]:
                key, value = pair.split("=", 1)
                env[key] = value
        elif prop["name"] == "WORKING_DIRECTORY":
            cwd = prop["value"]
    home = tempfile.mkdtemp(dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        env.update(QT_QPA_PLATFORM="offscreen", FENU_HOME=home, TMPDIR=home)
        result = subprocess.run(["/usr/bin/time", "-f", "%U %S %e %R"] + test["command"], env=env, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    try:
        user, system, wall, faults = map(float, result.stderr.strip().splitlines()[-1].split()[-4:])
    except (IndexError, ValueError):
        user = system = wall = faults = -1.0
    return user + system, user, system, faults, wall, result.returncode, test["name"]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True, capture_output=True, text=True)
    tests = json.loads(listing.stdout)["tests"]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = sorted(pool.map(run, tests), key=lambda r: r[0], reverse=True)
    print("total cpu %.1f s, %d programs" % (sum(r[0] for r in results), len(results)))
    for r in results:
        print("%7.2f %7.2f %7.2f %8d %7.2f %d %s" % r)


if __name__ == "__main__":
    main()
