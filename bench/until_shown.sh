#!/usr/bin/env bash
# Runs a program until a window whose title holds TITLE is shown, then ends
# it: a whole-process timer (/usr/bin/time -v, a paired runner) then times a
# start to its shown window, the same way for the program and a baseline.
#   DISPLAY=:NN bench/until_shown.sh "fenu 2018" build-release/src/fenu
#   DISPLAY=:NN bench/until_shown.sh bare build-release/bench/bench_barewindow bare
# Needs DISPLAY (Xvfb with a window manager) and xdotool; looks every 10 ms.
# SHOWN_SIZE=WxH counts only a window of that size (the start centre's, not
# a main window shown before it); several sizes, separated by spaces, count
# each (the start centre's, or the case's window when it comes first).
# The program's settings come from HOME; with FRESH_HOME=1 each run gets an
# empty one of its own (a first start), removed afterwards. Each run has a
# runtime folder of its own, so that no other running instance takes the
# start over; in memory where the system has one (/dev/shm), as a desktop
# session's is (/run/user/UID): the program's instance lock is synced there.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TITLE PROGRAM [ARG ...]" >&2
  exit 2
fi
title="$1"
shift
home=""
runtime_parent=/tmp
[ ! -d /dev/shm ] || runtime_parent=/dev/shm
runtime="$(mktemp -d "$runtime_parent/until_shown-run.XXXXXX")"
export XDG_RUNTIME_DIR="$runtime"
if [ "${FRESH_HOME:-0}" = 1 ]; then
  home="$(mktemp -d /tmp/until_shown-home.XXXXXX)"
  export HOME="$home"
fi
"$@" >/dev/null 2>&1 &
program=$!
trap 'kill -KILL "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; rm -rf -- "$runtime"; [ -z "$home" ] || rm -rf -- "$home"' EXIT
for _ in $(seq 1 6000); do
  for window in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
    if [ -z "${SHOWN_SIZE:-}" ]; then
      exit 0
    fi
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p')"
    for size in $SHOWN_SIZE; do
      [ "$geometry" != "$size" ] || exit 0
    done
  done
  if ! kill -0 "$program" 2>/dev/null; then
    echo "$0: the program ended before its window was shown" >&2
    exit 1
  fi
  sleep 0.01
done
echo "$0: no window titled $title after 60 s" >&2
exit 1
