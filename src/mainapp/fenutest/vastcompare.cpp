/*
 * Checks how the receipt files of a case folder are taken over into the open case, against stored
 * reference files, and reports through the log. run prepares both folders, removes this case's old
 * results, has the receipts imported and then calls compareKind once per value status; compareKind
 * relies on the folder paths run has set. A failed file operation is logged and the run goes on.
 * The two sub-test flags, read at construction, decide whether a reference may be created or
 * replaced.
 */
#include "mainapp/fenutest/vastcompare.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/varlist.h"
#include "core/params/testmode.h"
#include "devtest/linefile.h"
#include "devtest/plausitest.h"
#include "devtest/vastest.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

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

// The system's text of the last error, for the log.
QString lastError()
{
    return qt_error_string(errno);
}

void warnWithError(const QString& text, const QString& path)
{
    vn_logWarning(text + kPathAndError.arg(native(path), lastError()));
}

// Any state but Missing counts as existing, so removing such a file is tried and a failure shows
// in the log.
bool exists(const QString& path)
{
    return UserFile::inspect(path, 0) != UserFile::State::Missing;
}

} // namespace

VaStCompare::VaStCompare(vnFhoMainWindow& window, const QString& subMode)
    : m_window(window),
      m_subMode(subMode),
      m_create(vn_isSubTest(QStringLiteral("CreateReferenceIfNotExists"))),
      m_recreate(vn_isSubTest(QStringLiteral("ReCreateReference")))
{
}

void VaStCompare::run(const QString& casePath)
{
    const QFileInfo file(casePath);
    if (!file.exists())
        return;
    const QString folder = file.absolutePath();
    const QString base = file.completeBaseName();
    // One table serves both the clean-up and the comparison, so the files removed are those
    // compareKind can write.
    const Kind kinds[] = {{"_daten_beleg", 0x400}, {"_daten_benutzer", 0x800}, {"_daten_intern", 0x1000}};
    m_referenceFolder = native(folder + QStringLiteral("/Referenz"));
    m_generationFolder = native(folder + QLatin1Char('/') + KVO_DevDirectories::getTestGenerationSubDir());

    if (!QFileInfo(m_referenceFolder).isDir()) {
        if (!UserFile::makeFolder(m_referenceFolder))
            warnWithError(QStringLiteral("Referenz-Ordner nicht erstellt"), m_referenceFolder);
    } else {
        // A reference without a kind suffix; compareKind reads none of that name.
        const QString older = QDir(m_referenceFolder).filePath(base + QStringLiteral(".txt"));
        if (exists(older) && !QFile::remove(older))
            warnWithError(QStringLiteral("Alte Referenz-Datei nicht gelöscht."), older);
    }
    if (!QFileInfo(m_generationFolder).isDir()) {
        if (!UserFile::makeFolder(m_generationFolder))
            warnWithError(QStringLiteral("Generiert-Ordner nicht erstellt"), m_generationFolder);
    } else {
        // Only this case's files: the folder holds other cases' results too.
        for (const Kind& kind : kinds) {
            // compareKind writes a result only on a difference, so a file left from an earlier run
            // would look like a difference of this one.
            const QString generated = QDir(m_generationFolder).filePath(base + QLatin1String(kind.suffix) + QStringLiteral(".txt"));
            if (exists(generated) && !QFile::remove(generated))
                warnWithError(QStringLiteral("Generiert-Datei nicht entfernt."), generated);
        }
    }

    // Must come before the comparisons: they read the active case, which this call fills from the
    // folder's receipts.
    kvoBelegabrufAssistent_::testCalcVaSt(folder);
    for (const Kind& kind : kinds)
        compareKind(kind, base);

    m_window.updateNaviTree();
    vn_logInfo(m_subMode);
    logTry(QStringLiteral("compareDOMTreeVaStPlausi"));
    // Only m_create is passed on, not m_recreate.
    PlausiTest::compareDOMTree(m_window.getFName(0), 4, false, m_create);
}

void VaStCompare::compareKind(const Kind& kind, const QString& base)
{
    const QString name = base + QLatin1String(kind.suffix) + QStringLiteral(".txt");
    const QString referencePath = QDir(m_referenceFolder).filePath(name);
    const QString generatedPath = QDir(m_generationFolder).filePath(name);
    const QString shownReference = native(referencePath);

    QStringList generated;
    Varlist::writeVarlistDatapath(GetSteuerPtr(ProjektIndex::activeIndex()), generated, true, false,
                                  QStringLiteral("Root"), 0, vnStatusFlags(kind.status), false, false);
    generated = LineFile::withoutBlankLines(generated);

    QStringList read;
    QString why;
    bool referenceExists = true;
    switch (LineFile::read(referencePath, &read, &why)) {
    case LineFile::Read::Missing:
        referenceExists = false;
        vn_logWarning((m_create || m_recreate
                           ? QStringLiteral("Referenz-Datei nicht vorhanden. Diese wird jetzt automatisch erzeugt und "
                                            "steht beim nächsten Testlauf zur Verfügung. (Datei: %1)")
                           : QStringLiteral("Referenz-Datei nicht vorhanden. (Datei: %1)"))
                          .arg(shownReference));
        break;
    // referenceExists stays true here, so CreateReferenceIfNotExists does not overwrite a file
    // that is there but could not be read.
    case LineFile::Read::Unreadable:
        vn_logWarning(QStringLiteral("Referenz-Datei nicht zum Lesen geöffnet.") + kPathAndError.arg(shownReference, why));
        break;
    case LineFile::Read::Done:
        break;
    }
    read = LineFile::withoutBlankLines(read);
    // The list read keeps the file's order for the test below. Both sides are sorted the same way,
    // so the comparison depends on content alone, and blank lines, already removed, do not cause a
    // rewrite by themselves.
    QStringList reference = read;
    reference.sort();
    generated.sort();

    if (reference != read) {
        if (!LineFile::write(referencePath, reference))
            warnWithError(QStringLiteral("Referenz-Datei konnte NICHT zum Neusortieren geöffnet werden."), referencePath);
        else if (exists(referencePath))
            vn_logWarning(QStringLiteral("Referenz-Datei neu sortiert. (Datei: %1)").arg(shownReference));
        else
            warnWithError(QStringLiteral("Referenz-Datei NICHT neu sortiert."), referencePath);
    }

    // The second half catches an absent reference when the case has no such values either: two
    // empty lists are equal, yet without a file the steps below still run, and with
    // CreateReferenceIfNotExists an empty reference is written for the next run to find.
    const bool differs = reference != generated || (reference.isEmpty() && !referenceExists);
    // An equal reference is left as it is, even with ReCreateReference.
    if (!differs)
        return;
    // An empty reference (absent, or blank only) is a missing one.
    const bool missing = reference.isEmpty() || m_recreate;
    // With m_recreate, missing is true for existing data too, so a difference is renewed without
    // the error line.
    if (!missing) {
        vn_logError(QStringLiteral("Generierte und referenzierte Daten sind unterschiedlich. (Datei: %1)")
                        .arg(native(generatedPath)));
    } else if ((m_create && !referenceExists) || m_recreate) {
        if (!LineFile::write(referencePath, generated))
            warnWithError(QStringLiteral("Referenz-Datei nicht zum Schreiben geöffnet."), referencePath);
        else if (exists(referencePath))
            vn_logWarning(QStringLiteral("Referenz-Datei automatisch erstellt, Kopie der Generiert-Datei wurde in "
                                         "Referenz-Ordner erzeugt. Bitte Test erneut laufen lassen. (Datei: %1)")
                              .arg(shownReference));
        else
            warnWithError(QStringLiteral("Referenz-Datei NICHT automatisch erzeugt."), referencePath);
    } else {
        vn_logWarning(QStringLiteral("Referenz-Datei nicht vorhanden, bitte ggf. Generiert-Datei in Referenz-Ordner "
                                     "kopieren. (Datei: %1)")
                          .arg(native(generatedPath)));
    }
    // Reached for every difference, also after the reference was just written, so the result can
    // be inspected.
    if (!LineFile::write(generatedPath, generated))
        warnWithError(QStringLiteral("Datei nicht zum Schreiben geöffnet."), generatedPath);
}
