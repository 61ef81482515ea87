#include "ztools/inc/export/gdp/gdpduexportrun.h"

#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdufahrtenbuch.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "accounts/konten/kontoglobal.h"
#include "core/global/globalinst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Moves the staged files into "GDP_Export", after deleting the files the
// user allowed to delete. False (progress failed) when a file cannot move.
bool commit(const GdpduExportSelection& selection, GdpduProgress& progress)
{
    const QString target = selection.exportFolder();
    if (!QDir().mkpath(target)) {
        progress.fail(target, QStringLiteral("Der Ordner kann nicht angelegt werden."));
        return false;
    }
    for (const QString& name : selection.deleteOnCommit)
        QFile::remove(QStringLiteral("%1/%2").arg(target, name));
    const QDir staged(selection.stagingDir);
    for (const QString& name : staged.entryList(QDir::Files | QDir::Hidden)) {
        const QString destination = QStringLiteral("%1/%2").arg(target, name);
        if (QFileInfo::exists(destination) && !QFile::remove(destination)) {
            progress.fail(destination, QStringLiteral("Die vorhandene Datei kann nicht ersetzt werden."));
            return false;
        }
        QFile file(staged.filePath(name));
        if (!file.rename(destination)) {
            progress.fail(destination, file.errorString());
            return false;
        }
    }
    return true;
}

void lockBookings()
{
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts)
        return;
    const QDate date =
        gdpduLockDate(accounts->getFestgeschriebenBis(nullptr), QDate::currentDate(), GetGlobal()->getSteuerjahr_4(0));
    if (accounts->isFestschreibungMoeglich(date))
        accounts->setFestgeschriebenBis(date);
}

} // namespace

QDate gdpduLockDate(const QDate& lockedUntil, const QDate& today, int taxYear)
{
    if (lockedUntil.isValid() && lockedUntil >= today)
        return QDate();
    const QDate yearEnd(taxYear, 12, 31);
    return yearEnd < today ? yearEnd : today;
}

int runGdpduExport(GdpduExportSelection& selection, GdpduProgress& progress)
{
    if (!QFileInfo(selection.targetDir).isDir()) {
        progress.fail(selection.targetDir, QStringLiteral("Das Verzeichnis gibt es nicht."));
        return 0;
    }
    QTemporaryDir staging(QStringLiteral("%1/.%2-XXXXXX").arg(selection.targetDir, QLatin1String(kGdpduExportFolder)));
    if (!staging.isValid()) {
        progress.fail(selection.targetDir, staging.errorString());
        return 0;
    }
    selection.stagingDir = staging.path();
    vnDomDocumentExportTree tree;
    tree.createDataSet();
    int total = 0;
    if (selection.kind == GdpduExportSelection::Buchhaltung) {
        for (int year = 0; year < selection.years.size() && year < 2; ++year) {
            if (selection.years.at(year).selected == 1)
                total += writeGdpduBuchhaltung(selection, year, progress, tree);
        }
    } else if (selection.kind == GdpduExportSelection::Fahrtenbuch && selection.years.size() > 1
               && selection.years.at(1).selected == 1) {
        // The logbook exports the year chosen; entry 0 is never used.
        total += writeGdpduFahrtenbuch(selection, 1, progress, tree);
    }
    if (total > 0 && !progress.stopped()) {
        const QString index = QStringLiteral("%1/index.xml").arg(selection.stagingDir);
        QString reason;
        if (!tree.writeTreeFile(index, 1))
            progress.fail(QStringLiteral("%1/index.xml").arg(selection.exportFolder()), tree.errorString());
        else if (!writeGdpduDtd(selection.stagingDir, &reason))
            progress.fail(QStringLiteral("%1/gdpdu-01-08-2002.dtd").arg(selection.exportFolder()), reason);
    }
    const bool committed = total > 0 && !progress.stopped() && commit(selection, progress);
    selection.stagingDir.clear();
    if (!committed)
        return 0;
    if (selection.kind == GdpduExportSelection::Buchhaltung)
        lockBookings();
    return total;
}
