#include "ztools/inc/export/gdp/gdpduexportrun.h"

#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"
#include "ztools/inc/export/gdp/gdpduexportfolder.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdufahrtenbuch.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "accounts/konten/kontoglobal.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

#include <QFileInfo>

namespace {

void commit(GdpduExportFolder& folder, const GdpduExportSelection& selection, GdpduProgress& progress)
{
    GdpduExportFolder::Failure failure;
    if (!folder.commit(selection.deleteOnCommit, &failure))
        progress.fail(failure.path, failure.reason, failure.changed);
}

void lockBookings()
{
    // A sample case's bookings are there to try the program out: exporting
    // them locks nothing and leaves the sample as it was.
    if (vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties))
        return;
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
    const QString refused = GdpduExportFolder::refusal(selection.targetDir);
    if (!refused.isEmpty()) {
        progress.fail(selection.exportFolder(), refused);
        return 0;
    }
    GdpduExportFolder folder(selection.targetDir);
    QString reason;
    if (!folder.stage(&reason)) {
        progress.fail(selection.targetDir, reason);
        return 0;
    }
    selection.stagingDir = folder.stagingPath();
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
        if (!tree.writeTreeFile(QStringLiteral("%1/index.xml").arg(selection.stagingDir), 1))
            progress.failWriting(QStringLiteral("%1/index.xml").arg(selection.exportFolder()), tree.errorString());
        else if (!writeGdpduDtd(selection.stagingDir, &reason))
            progress.failWriting(QStringLiteral("%1/gdpdu-01-08-2002.dtd").arg(selection.exportFolder()), reason);
        else
            commit(folder, selection, progress);
    }
    selection.stagingDir.clear();
    if (total < 1 || progress.stopped())
        return 0;
    if (selection.kind == GdpduExportSelection::Buchhaltung)
        lockBookings();
    return total;
}
