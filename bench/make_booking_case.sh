#!/usr/bin/env bash
# Makes a case with many bank bookings for the start probe (start_probe.py):
# the bookings of a sample case copied under new ids until the case holds
# COUNT of them, in SQLite, as a case written by the program holds them. It
# is no sample case any more, so that "Speichern" writes it (save_probe.py).
#   bench/make_booking_case.sh build-release/resources/samplecases/banking.case /tmp/bank100k.case 100000
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 SAMPLE.case OUT.case [COUNT]" >&2
  exit 2
fi
sample="$1"
out="$2"
count="${3:-100000}"
cp -- "$sample" "$out"
sqlite3 "$out" <<SQL
UPDATE properties SET value = '0' WHERE name = 'Musterfall';
CREATE TEMP TABLE originals AS SELECT content FROM bookings WHERE kind = 1;
WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy
                           WHERE n * (SELECT count(*) FROM originals) < $count)
INSERT INTO bookings (owner, kind, created, content)
SELECT 3, 1, '2018-01-01T00:00:00', json_set(content, '\$.id', json_extract(content, '\$.id') || '-' || n)
FROM copy, originals
LIMIT $count - (SELECT count(*) FROM originals);
SQL
echo "$out: $(sqlite3 "$out" 'SELECT count(*) FROM bookings WHERE kind = 1') bookings, $(du -h -- "$out" | cut -f1)"
