#include "mainapp/fenutest/datadeletiontest.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/varlist.h"
#include "devtest/comparetestbase.h"
#include "devtest/linefile.h"
#include "devtest/vastest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using KvoPlatformApi::UserFile;

namespace {

const QString kPathAndError = QStringLiteral(" (Datei: %1) (LastError: %2)");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

void warnWithError(const QString& text, const QString& path, const QString& why = qt_error_string(errno))
{
    vn_logWarning(text + kPathAndError.arg(native(path), why));
}

bool exists(const QString& path)
{
    return UserFile::inspect(path, 0) != UserFile::State::Missing;
}

// Every variable below "Root" with its status, sorted.
QStringList caseVariables()
{
    QStringList lines;
    Varlist::writeVarlistDatapath(GetSteuerPtr(ProjektIndex::activeIndex()), lines, true, false, QStringLiteral("Root"), 0,
                                  vnStatusFlags(0), true, true);
    lines.sort(Qt::CaseSensitive);
    return lines;
}

void writeOrWarn(const QString& path, const QStringList& lines, const QString& warning)
{
    if (!LineFile::write(path, lines))
        warnWithError(warning, path);
}

} // namespace

void runDataDeletionTest(const QString& casePath, bool createReference)
{
    const QFileInfo file(casePath);
    if (!file.exists() || !GetSteuerPtr(ProjektIndex::activeIndex()))
        return;
    const QString folder = file.absolutePath();
    const QString base = file.completeBaseName();
    const QString referenceFolder = native(folder + QStringLiteral("/Referenz"));
    const QString generationFolder = native(folder + QLatin1Char('/') + KVO_DevDirectories::getTestGenerationSubDir());
    const QString referencePath = QDir(referenceFolder).filePath(base + QStringLiteral("_daten_loeschen.txt"));
    const QString generatedPath = QDir(generationFolder).filePath(base + QStringLiteral("_daten_loeschen.txt"));
    const QString diffPath = QDir(generationFolder).filePath(base + QStringLiteral("_daten_loeschen_diff.txt"));

    if (!QFileInfo(referenceFolder).isDir() && !UserFile::makeFolder(referenceFolder))
        warnWithError(QStringLiteral("Referenz-Ordner nicht erstellt"), referenceFolder);
    if (QFileInfo(generationFolder).isDir()) {
        for (const QString& old : {generatedPath, diffPath}) {
            if (exists(old) && !QFile::remove(old))
                warnWithError(QStringLiteral("Generiert-Datei nicht entfernt."), QFileInfo(old).fileName());
        }
    } else if (!UserFile::makeFolder(generationFolder)) {
        warnWithError(QStringLiteral("Generiert-Ordner nicht erstellt"), generationFolder);
    }

    QStringList reference;
    QString why;
    switch (LineFile::read(referencePath, &reference, &why)) {
    case LineFile::Read::Missing:
        vn_logWarning((createReference ? QStringLiteral("Referenz-Datei nicht vorhanden. Diese wird jetzt automatisch erzeugt und "
                                                        "steht beim nächsten Testlauf zur Verfügung. (Datei: %1)")
                                       : QStringLiteral("Referenz-Datei nicht vorhanden. (Datei: %1)"))
                          .arg(native(referencePath)));
        break;
    case LineFile::Read::Unreadable:
        warnWithError(QStringLiteral("Referenz-Datei nicht zum Lesen geöffnet."), referencePath, why);
        break;
    case LineFile::Read::Done:
        break;
    }
    reference = LineFile::withoutBlankLines(reference);
    reference.sort(Qt::CaseSensitive);

    const QStringList before = caseVariables();
    kvoBelegabrufAssistent_::testCalcVaSt(folder);
    GetSteuerPtr(ProjektIndex::activeIndex())->killAllEmpty();
    const QStringList after = caseVariables();

    QStringList diff;
    if (!CompareTestBase::createDiffStringList(before, after, diff))
        return;
    if (reference.isEmpty() && createReference) {
        writeOrWarn(referencePath, after, QStringLiteral("Referenz-Datei nicht zum Schreiben geöffnet."));
    } else if (reference != after) {
        diff.sort(Qt::CaseSensitive);
        writeOrWarn(generatedPath, after, QStringLiteral("Generiert-Datei nicht zum Schreiben geöffnet."));
        writeOrWarn(diffPath, diff, QStringLiteral("Generiert-Datei nicht zum Schreiben geöffnet."));
        vn_logError(QStringLiteral("Generierte und referenzierte Daten sind unterschiedlich. (Datei: %1)").arg(native(diffPath)));
    }
}
