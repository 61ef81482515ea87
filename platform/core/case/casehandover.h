#pragma once

#include "core/case/hortelprojectinfo.h"

#include <QString>

// The case file handed over to be opened next, and the last case. The
// hand-over is the option "Private"/"DatenuebernahmeDateiAusProgrammAuswahl",
// which other programs of the family write too, naming a file: a case the
// mode selection opens, a takeover's source. The last case is "LastProject"
// in fenu.ini, which the reopening of the last case reads. Within this
// program nothing else writes, reads or clears either. A file handed over as
// the case to open keeps the header its caller read, so that the way from
// the command to the case store reads the header once.
class CaseHandOver
{
public:
    // The file handed over; empty: none.
    static QString file();
    static void handOver(const QString& path);
    // The file handed over, which is then cleared.
    static QString take();
    static void clear();

    // Hands the file over as the case to open, with the header the caller
    // read of it. It becomes the last case only once it was opened.
    static void handOverRead(const QString& path, const HortelProjectInfo& header);
    // The header of a case file: the one kept with the hand-over while it
    // names this file and the file is unchanged since, else read now.
    static HortelProjectInfo header(const QString& path);

    static QString lastCase();
    static void setLastCase(const QString& path);

    // Drops the header kept with the hand-over (a reset of the globals).
    static void forgetKeptHeader();
};
