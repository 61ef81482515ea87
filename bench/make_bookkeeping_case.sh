#!/usr/bin/env bash
# Makes a case with a large bookkeeping for the save probe (save_probe.py):
# a sample case turned into a case of the profit determination (mode 512)
# with the bookkeeping set up (accounts and tax keys as the chart EKR03 has
# them, booking year 2017) and COUNT bookings of two lines each in its
# journal, in SQLite, as a case written by the program holds them. It is no
# sample case any more, so that "Speichern" writes it.
#   bench/make_bookkeeping_case.sh build-release/src/resources/konfigurator_ledig.conf2017 /tmp/eur50k.eur2017 50000
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 SAMPLE OUT [COUNT]" >&2
  exit 2
fi
sample="$1"
out="$2"
count="${3:-50000}"
cp -- "$sample" "$out"
sqlite3 "$out" <<SQL
UPDATE properties SET value = '0' WHERE name = 'Musterfall';
UPDATE header SET value = '512' WHERE key = 'program_mode';
INSERT OR REPLACE INTO eurEinstellung VALUES ('Kontenplan', 'EKR03'), ('Steuerjahr', '2017'), ('UstPflicht', '1'),
    ('Kassenkonto', '1000'), ('Jahresabschluss', '0');
INSERT OR REPLACE INTO eurKontenplan VALUES (1000, 'Kasse', 0, 100, 0, 0, 1, 0), (1200, 'Bank', 0, 100, 0, 0, 1, 0),
    (8400, 'Erlöse 19 % USt', 1, 4000, 112, 3, 1, 0), (1776, 'Umsatzsteuer 19 %', 1, 4100, 140, 0, 1, 0),
    (4930, 'Bürobedarf', 2, 5600, 229, 9, 1, 0), (1576, 'Abziehbare Vorsteuer 19 %', 2, 5800, 185, 0, 1, 0);
INSERT OR REPLACE INTO eurSteuerschluessel VALUES (0, 'Ohne Umsatzsteuer', 0, 0, 0, 0, 0),
    (3, 'Umsatzsteuer 19 %', 1900, 1, 1776, 81, 0), (9, 'Vorsteuer 19 %', 1900, 2, 1576, 0, 66);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $count)
INSERT INTO eurVerbucht
SELECT i, printf('2017-%02d-%02d', 1 + i % 12, 1 + i % 28), printf('2017-%02d-%02d', 1 + i % 12, 1 + i % 28),
       printf('RE-%06d', i), printf('Buchung %d, Bürobedarf und Erlöse', i), 0, 0, 0, '', 0, '2018-01-02T10:00:00'
FROM n;
INSERT INTO eurVerbuchtBuchungszeilen
SELECT 2 * Buchungsnummer - 1, Buchungsnummer, 1200, CASE Buchungsnummer % 2 WHEN 0 THEN 8400 ELSE 4930 END,
       Buchungsnummer % 2, 100 + Buchungsnummer % 9000, 0, Buchungstext FROM eurVerbucht;
INSERT INTO eurVerbuchtBuchungszeilen
SELECT 2 * Buchungsnummer, Buchungsnummer, CASE Buchungsnummer % 2 WHEN 0 THEN 8400 ELSE 4930 END, 1200,
       1 - Buchungsnummer % 2, 100 + Buchungsnummer % 9000, 0, Buchungstext FROM eurVerbucht;
SQL
echo "$out: $(sqlite3 "$out" 'SELECT count(*) FROM eurVerbucht') bookings, $(sqlite3 "$out" 'SELECT count(*) FROM eurVerbuchtBuchungszeilen') lines, $(du -h -- "$out" | cut -f1)"
