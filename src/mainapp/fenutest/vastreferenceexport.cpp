/*
 * Writes the sorted variable lines of the open case into reference files beside its case file and
 * tells the outcome in message boxes. exportPrefilled settles the case file, asking
 * makeEmptyCaseFile for one if the case has none, then removes the three old files, writes one per
 * value status and picks the closing message from what was written. exportDeletionReference writes
 * a single list and needs a case with a file name and an existing folder. The lines come from the
 * active case in both; an empty case file gives only name and place.
 */
#include "mainapp/fenutest/vastreferenceexport.h"

#include "base/files/userfile.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/varlist.h"
#include "core/options/vnoptionsglobal.h"
#include "devtest/linefile.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/cursor/waitcursor.h"
#include "mainapp/fenu.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using KvoPlatformApi::UserFile;

// Serves as the key both when the mark is set and when it is looked up; with another text, empty
// cases made earlier would no longer be recognised and makeEmptyCaseFile would refuse to replace
// them.
const QString VaStReferenceExport::emptyCaseMark = QStringLiteral("VaStReferenzLeerfall");

namespace {

struct Kind
{
    const char* suffix;
    unsigned long status;
};
// Suffixes and status values match the table in VaStCompare::run, which looks for these files; a
// change here needs the same there. The test for fewer than 3 written files counts on these three
// entries.
const Kind kKinds[] = {{"_daten_beleg", 0x400}, {"_daten_benutzer", 0x800}, {"_daten_intern", 0x1000}};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString lastError()
{
    return qt_error_string(errno);
}

QString referenceFolderOf(const QString& caseFile)
{
    return native(QFileInfo(caseFile).absolutePath() + QStringLiteral("/Referenz"));
}

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace

// The text needs %1 for the value and %2 for the system's last error.
void VaStReferenceExport::error(const QString& text, const QString& value)
{
    kvoMessageError(&m_window, KvoServices::MessageText(text).arg(value).arg(lastError()), false, QStringLiteral("Fehler"));
}

QString VaStReferenceExport::makeEmptyCaseFile()
{
    const QString folder = vnOptionsGlobal::getOptionData(QStringLiteral("ElsterVaSt_BelegeDir"), QStringLiteral("Printer")).toQString();
    if (folder.isEmpty()) {
        kvoMessageError(&m_window,
                        "Bitte das aktuelle Projekt zunächst $TR(speichern) oder das Verzeichnis für die Test-Belege "
                        "im Belegabruf-Assistenten setzen.",
                        false, QStringLiteral("Fehler"));
        return QString();
    }
    // The file is named after its folder: a folder Belege gives Belege/Belege with the current
    // case ending.
    const QString path = native(QDir(folder).absolutePath() + QLatin1Char('/') + QDir(folder).dirName()
                                + vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true));
    if (UserFile::inspect(path, 0) != UserFile::State::Missing) {
        // Only an empty case this export made; anything else is the user's.
        const HortelProjectInfo info(path, false);
        // A file without a true mark is refused, and the reason stands in the place of the system
        // error because no call has failed.
        if (!info.getXmlInfo().value(emptyCaseMark).toBool()) {
            kvoMessageError(&m_window,
                            KvoServices::MessageText("Projekt-Datei nicht entfernt (%1) LastError[%2]")
                                .arg(path)
                                .arg(QStringLiteral("keine leere Referenz-Projektdatei")),
                            false, QStringLiteral("Fehler"));
            return QString();
        }
        if (!QFile::remove(path)) {
            error(QStringLiteral("Projekt-Datei nicht entfernt (%1) LastError[%2]"), path);
            return QString();
        }
    }
    // A free slot keeps the open case in its own slot while the empty one is made and saved.
    const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
    Steuer* empty = vn_neuesProjekt(slot);
    if (!empty) {
        error(QStringLiteral("Projekt-Datei nicht erstellt (%1) LastError[%2]"), path);
        return QString();
    }
    // Set before saving so that the mark gets into the file; without it the next export would
    // refuse to replace it.
    empty->setProperty(emptyCaseMark, DatenTyp(true));
    const bool saved = vn_sichernDB(path, slot) == 0;
    // Released before the result is checked, so that the slot is freed after a failed save too.
    DeleteSteuerPtr(slot);
    if (!saved) {
        error(QStringLiteral("Projekt-Datei nicht erstellt (%1) LastError[%2]"), path);
        return QString();
    }
    return path;
}

void VaStReferenceExport::exportPrefilled()
{
    QString caseFile = m_window.getFName(0);
    QString emptyCaseFile;
    if (caseFile.isEmpty()) {
        emptyCaseFile = makeEmptyCaseFile();
        if (emptyCaseFile.isEmpty())
            return;
        caseFile = emptyCaseFile;
    }
    KvoServices::WaitCursor wait;
    const QString folder = referenceFolderOf(caseFile);
    if (!QFileInfo(folder).isDir() && !UserFile::makeFolder(folder)) {
        error(QStringLiteral("Referenz-Ordner nicht erstellt (%1) LastError[%2]"), folder);
        return;
    }
    const QString base = QFileInfo(caseFile).completeBaseName();
    // All old files go before the first is written, so a later write failure does not leave an
    // outdated reference among new ones. A failed removal ends the export; files removed before it
    // stay removed.
    for (const Kind& kind : kKinds) {
        const QString old = QDir(folder).filePath(base + QLatin1String(kind.suffix) + QStringLiteral(".txt"));
        if (UserFile::inspect(old, 0) != UserFile::State::Missing && !QFile::remove(old)) {
            error(QStringLiteral("Referenz-Datei nicht entfernt (%1) LastError[%2]"), QFileInfo(old).fileName());
            return;
        }
    }
    QStringList written;
    int lineTotal = 0;
    for (const Kind& kind : kKinds) {
        const QString path = QDir(folder).filePath(base + QLatin1String(kind.suffix) + QStringLiteral(".txt"));
        QStringList lines;
        Varlist::writeVarlistDatapath(activeCase(), lines, true, false, QString(), 0, vnStatusFlags(kind.status), false,
                                      false);
        lines.sort(Qt::CaseSensitive);
        if (!LineFile::write(path, lines)) {
            error(QStringLiteral("Referenz-Datei nicht zum Schreiben geöffnet (%1) LastError[%2]"), native(path));
            continue;
        }
        lineTotal += lines.size();
        written.append(QFileInfo(path).fileName());
    }
    // Tested before the file count: three files without a single line bring this warning, not the
    // success message.
    if (lineTotal == 0) {
        kvoMessageWarnung(&m_window,
                          KvoServices::MessageText("Referenz-Dateien nicht erzeugt, da keine VaSt-Daten gefunden wurden.\n\n%1")
                              .arg(folder),
                          false, QStringLiteral("Achtung"));
    } else if (written.size() < 3) {
        kvoMessageWarnung(&m_window, KvoServices::MessageText("Es wurden nicht alle Referenz-Dateien erzeugt:\n%1").arg(folder),
                          false, QStringLiteral("Achtung"));
    } else if (!emptyCaseFile.isEmpty()) {
        // The placeholders are filled by number, not by place: %3, the file names, stands before
        // %2, the empty case file.
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText("Referenz-Dateien erzeugt:\n\n%1\\\n%3\n\n\nLeere Projektdatei erstellt:\n\n%2")
                              .arg(folder)
                              .arg(emptyCaseFile)
                              .arg(written.join(QStringLiteral(",\n"))),
                          false, QStringLiteral("Hinweis"));
    } else {
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText("Referenz-Dateien erzeugt:\n\n%1\n%2").arg(folder).arg(written.join(QLatin1Char('\n'))),
                          false, QStringLiteral("Hinweis"));
    }
}

void VaStReferenceExport::exportDeletionReference()
{
    const QString caseFile = m_window.getFName(0);
    if (caseFile.isEmpty()) {
        kvoMessageError(&m_window, "Der angegebene Dateiname ist ungültig.", false, QStringLiteral("Fehler"));
        return;
    }
    const QString folder = referenceFolderOf(caseFile);
    // This suffix is not in kKinds, so exportPrefilled leaves the file alone.
    const QString path = QDir(folder).filePath(QFileInfo(caseFile).completeBaseName() + QStringLiteral("_daten_loeschen.txt"));
    QStringList lines;
    // Every level: the pre-filled data lie two lists below the root.
    Varlist::writeVarlistDatapath(activeCase(), lines, true, false, QStringLiteral("Root"), 0, vnStatusFlags(0), true, true);
    lines.sort(Qt::CaseSensitive);
    // The folder is not created here; when it is absent, the write is not tried and the same
    // message appears as for a failed write.
    if (!QFileInfo(folder).isDir() || !LineFile::write(path, lines)) {
        kvoMessageError(&m_window, KvoServices::MessageText("Referenz-Datei konnte nicht geöffnet werden (%1)").arg(native(path)),
                        false, QStringLiteral("Fehler"));
        return;
    }
    kvoMessageHinweis(&m_window, KvoServices::MessageText("Referenz-Datei erzeugt:\n\n%1").arg(folder), false,
                      QStringLiteral("Hinweis"));
}
