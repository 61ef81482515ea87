#pragma once

#include <QSqlDatabase>
#include <QStringList>

struct GdpduExportSelection;
class GdpduProgress;
struct GdpduQueryTable;
class vnDomDocumentExportTree;

// The vehicle logbook's tables of the data-access export, read from the
// logbook database of the open case (logbook/fabudb.h): trips, drivers,
// vehicles, business partners, cost kinds, costs, places, routes, fuelling
// and purposes. Trips, costs and fuelling are those of the chosen year;
// trips only of protected vehicles (geschuetzt 1).

// Writes the selected tables for the year entry; the number of files
// written. 0 when targetDir does not exist, the export folder cannot be
// made or the case has no logbook.
int writeGdpduFahrtenbuch(GdpduExportSelection& selection, int yearIndex, GdpduProgress& progress,
                          vnDomDocumentExportTree& tree);
// Appends the years of the trips' departures, newest first, each once; their
// number.
int listGdpduFahrtenbuchYears(QStringList& years);

// The ten tables in the selection's order; the year limits trips, costs and
// fuelling.
QList<GdpduQueryTable> gdpduFahrtenbuchTables(int year);
