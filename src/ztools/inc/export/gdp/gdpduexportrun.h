#pragma once

#include <QDate>

struct GdpduExportSelection;
class GdpduProgress;

// The run of the data-access export: the table writers of the selection's
// kind write into a staging folder beside "GDP_Export" (in targetDir);
// only when every file, index.xml and the DTD are complete does the staged
// folder take the place of "GDP_Export" (GdpduExportFolder: the files the
// wizard was allowed to delete stay behind). A "GDP_Export" that is a link
// or a file is refused before anything is written. A cancelled or failed
// run removes the staging folder and leaves "GDP_Export" as it was; the
// progress then holds the failure (filesChanged() only where the switch
// could not be undone). Answers the number of table files written (0:
// nothing committed). After a bookkeeping export that wrote files, the
// bookings are locked (gdpduLockDate).
int runGdpduExport(GdpduExportSelection& selection, GdpduProgress& progress);

// The day the bookings are locked up to after an export on the day today:
// none (invalid) when a lock reaches today already; else 31 December of the
// tax year when that has passed, today otherwise.
QDate gdpduLockDate(const QDate& lockedUntil, const QDate& today, int taxYear);
