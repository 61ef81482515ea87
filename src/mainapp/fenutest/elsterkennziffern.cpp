#include "mainapp/fenutest/elsterkennziffern.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "elster/edc/kvoericdatacontainer.h"
#include "mainapp/fenutest/harnesstools.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using KvoPlatformApi::UserFile;

namespace {

void setUseEdc(bool on)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(on), QStringLiteral("UseEDC"), QStringLiteral("Private"));
}

// Collects the case's tax data and computes every assessment.
TSteuer* compute(ZeigeSteuer& driver, const QString& filling)
{
    logTry(QStringLiteral("Steuerdaten %1").arg(filling));
    driver.setBerechnungNoetig(true);
    logTry(QStringLiteral("Steuerberechnung %1").arg(filling));
    return driver.SteuerBerechnung(true);
}

} // namespace

void ElsterKennziffernCompare::run(const QString& casePath)
{
    vn_logInfo(m_subMode);
    vn_setTestFlags(0);
    const QFileInfo original(casePath);
    const QString work = QDir(original.absolutePath()).filePath(QStringLiteral("ELSTERKennziffern"));
    const QString copy = QDir(work).filePath(original.fileName());
    UserFile::makeFolder(work);
    for (const QString& folder : {QStringLiteral("Referenz"), KVO_DevDirectories::getTestGenerationSubDir()}) {
        for (const char* ending : {".compact.xml", ".detail.xml"})
            QFile::remove(QDir(work).filePath(folder + QLatin1Char('/') + original.fileName() + QLatin1String(ending)));
    }
    QFile::remove(copy);
    if (!UserFile::copy(original.absoluteFilePath(), copy)) {
        vn_logFatalError(QStringLiteral("Fehler beim Testen der ELSTERKennziffern-Befuellung fuer %1")
                             .arg(original.absoluteFilePath()));
        QFile::remove(copy);
        return;
    }
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        steuer->killAllEmpty();
        steuer->sortLBAll();
    }
    const QFileInfo copied(copy);
    ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    setUseEdc(false);
    if (driver) {
        if (TSteuer* result = compute(*driver, QStringLiteral("Altes Fuellen"))) {
            logTry(QStringLiteral("writeDOMTree"));
            result->writeDOMTree(copied, true, false, false, true, true);
        }
    }
    setUseEdc(true);
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        for (const QString& problem : kvoERiCDataContainer::of(*steuer).refill(*steuer))
            vn_logError(QStringLiteral("ELSTERKennziffern-Befuellung: %1").arg(problem));
    }
    if (driver) {
        if (TSteuer* result = compute(*driver, QStringLiteral("ELSTERKennziffern-Befuellung"))) {
            logTry(QStringLiteral("compareDOMTree"));
            result->compareDOMTree(copied, false, false, true, false, false);
        }
    }
    setUseEdc(false);
    QFile::remove(copy);
}
