#!/usr/bin/env bash
# Makes a case of COUNT values for a start with a case on the command line
# (until_shown.sh, start_probe.py): the case bench_casestore saves, in the
# income-tax mode, so that the program opens it.
#   bench/make_value_case.sh build-release/bench/bench_casestore /tmp/v200000.case 200000
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 BENCH_CASESTORE OUT.case COUNT" >&2
  exit 2
fi
bench="$1"
out="$2"
count="$3"
home="$(mktemp -d)"
trap 'rm -rf -- "$home"' EXIT
HOME="$home" "$bench" --one store save "$count" "$out" >/dev/null
sqlite3 "$out" "UPDATE header SET value = '1' WHERE key = 'program_mode'"
echo "$out: $(sqlite3 "$out" 'SELECT count(*) FROM case_values') values, $(du -h -- "$out" | cut -f1)"
