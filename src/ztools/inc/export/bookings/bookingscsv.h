#pragma once

#include "core/case/projektindex.h"

#include <QString>

class KontoDB;
class QWidget;

// The bookings of the profit determination's journal as a CSV file for a
// spreadsheet: UTF-8, ";" between fields, texts as text cells (csvTextCell:
// in double quotes, a text that a spreadsheet would take as a formula with a
// leading apostrophe), amounts with a decimal comma, one line per booking
// line:
//   Buchungsnummer;Buchungsdatum;Belegdatum;Belegnummer;Buchungstext;Konto;
//   Gegenkonto;Soll/Haben;Betrag;Steuerschlüssel;Storno
// Dates "dd.MM.yyyy"; Soll/Haben "S" or "H"; Storno "Storno" for a reversal,
// "storniert" for a reversed booking, else empty.
namespace BookingsCsv {

// Writes the file, 0600 (in place only when complete; a file it made is
// removed again on failure); the number of lines written below the header,
// or -1 with the reason.
int write(const KontoDB& db, const QString& path, QString* error);

// The bookings of the case's accounts: the file chosen through the
// user-interaction seam, written, and the result told. Nothing when the
// case's bookkeeping was never set up (its accounts database is empty).
void exportBuchungenAsCSV(QWidget* parent, ProjektIndex slot);

} // namespace BookingsCsv
