/*
 * Runs two diagnostics on demand, a rebuild of the help index and a check of postings, and reports
 * by log and return value.
 */
#include "mainapp/fenutest/devdiagnosticslots.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "gui/help/helpindex.h"
#include "kvoservices/cursor/waitcursor.h"

int DevDiagnosticSlots::renewSearchIndex()
{
    const int pages = KVO::HelpIndex::instance().rebuild();
    vn_logInfo(QStringLiteral("Suchindex der Hilfe neu aufgebaut: %1 Seiten").arg(pages));
    return pages;
}

bool DevDiagnosticSlots::verifyBookings()
{
    const KvoServices::WaitCursor wait;
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), true);
    // A missing case returns false like a faulty posting; the log line tells them apart.
    if (!accounts) {
        vn_logInfo(QStringLiteral("Buchungen prüfen: kein Fall geöffnet"));
        return false;
    }
    return accounts->verifyBuchungen(QString(), QStringLiteral("eurVerbucht"));
}
