#!/usr/bin/env bash
# Writes the list of the program's functions that a first start runs until
# the start centre is shown and idle, one symbol a line: the optimised build
# links them side by side (src/CMakeLists.txt). Run it again when the start
# runs other code than the list names:
#   DISPLAY=:NN bench/make_start_order.sh build-release/src/fenu src/mainapp/startup.order
# Needs DISPLAY (Xvfb with a window manager), valgrind and xdotool; under
# valgrind the start takes about half a minute.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUT" >&2
  exit 2
fi
program="$1"
out="$2"
work="$(mktemp -d /tmp/make_start_order.XXXXXX)"
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; [ -z "$pid" ] || wait "$pid" 2>/dev/null || true; rm -rf -- "$work"' EXIT
# Valgrind reads the debug sections slowly; the symbols stay.
objcopy --strip-debug "$program" "$work/program"
mkdir "$work/home" "$work/run"
HOME="$work/home" FENU_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile" "$work/program" >/dev/null 2>&1 &
pid=$!
shown=0
for _ in $(seq 1 1200); do
  if [ -n "$(xdotool search --onlyvisible --name "fenu 2018" 2>/dev/null)" ]; then
    shown=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$shown" != 1 ]; then
  echo "$0: the start centre was not shown" >&2
  exit 1
fi
# What the start queued after the window (its first paint) belongs to it.
sleep 5
callgrind_control --dump "$pid" >/dev/null 2>&1
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
callgrind_annotate --threshold=100 "$work/profile.1" \
  | sed -n "s|^ *[0-9,]* ([^)]*)  ???:\(.*\) \[$work/program\]\$|\1|p" \
  | grep -v -e '^(below main)$' -e '^0x' | LC_ALL=C sort -u >"$out.new"
mv -- "$out.new" "$out"
echo "$0: $(wc -l <"$out") functions in $out"
