#pragma once

#include <QString>
#include <QStringList>

struct GdpduExportSelection;
class GdpduProgress;
class KontoDB;
struct GdpduQueryTable;
class vnDomDocumentExportTree;

// The bookkeeping's tables of the data-access export (profit determination
// by cash accounting): company sheet, chart of accounts, booking list,
// totals and balances, ledger accounts and the annual sales-tax statement,
// read from the accounts database of the open case.

// Writes the selected tables for the year entry; the number of files
// written. 0 when targetDir does not exist, the export folder cannot be
// made or the case has no bookkeeping.
int writeGdpduBuchhaltung(GdpduExportSelection& selection, int yearIndex, GdpduProgress& progress,
                          vnDomDocumentExportTree& tree);
// Appends the tax year of the bookkeeping; 1.
int listGdpduBuchhaltungYears(QStringList& years);

// The query tables, as the export and the benchmark run them.
GdpduQueryTable buildGdpduKontenplan();
GdpduQueryTable buildGdpduBuchungsliste();
GdpduQueryTable buildGdpduSachkonten();
