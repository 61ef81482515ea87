#pragma once

#include <QDate>

class GdpduExportSelection;
class GdpduProgress;

// The run of the data-access export: the table writers of the selection's
// kind write into a staging folder beside "GDP_Export" (in targetDir);
// only when every file, index.xml and the DTD are complete do the files
// move into "GDP_Export" (the files the wizard was allowed to delete go
// first). A cancelled or failed run removes the staging folder and leaves
// "GDP_Export" as it was; the progress then holds the failure. Answers the
// number of table files written (0: nothing committed). After a bookkeeping
// export that wrote files, the bookings are locked (gdpduLockDate).
int runGdpduExport(GdpduExportSelection& selection, GdpduProgress& progress);

// The day the bookings are locked up to after an export on the day today:
// none (invalid) when a lock reaches today already; else 31 December of the
// tax year when that has passed, today otherwise.
QDate gdpduLockDate(const QDate& lockedUntil, const QDate& today, int taxYear);
