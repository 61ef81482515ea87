/*
 * Compares the refund computed from form test data in JSON files with the refund of a reference
 * case file for each, and writes the pairs as a CSV table. For each JSON file of a folder the data
 * are imported and computed, then the matching case file is loaded and computed, and both results
 * go into one row. All this happens in the program's active case, which is replaced again and
 * again, so the passage for it is obtained once at the start and handed down. A step that fails
 * leaves its side marked as failed, and the run goes on with the next file.
 */
#include "mainapp/fenutest/didovergleich.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/hortelprojectinfo.h"
#include "core/data/datentyp.h"
#include "core/params/testmode.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/files/opencasefile.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/formtestimport.h"
#include "mainapp/fenutest/harnesstools.h"
#include "taxobjects/tsteuer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString kMissingComputation = QStringLiteral("Steuerberechnung JSON ist nicht initialisiert.");

// QString::number ignores the locale, so the decimal sign is a point on each machine: 1234.5 gives
// "1234.50".
QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

QString okText(bool ok)
{
    return ok ? QStringLiteral("OK") : QStringLiteral("Failed");
}

} // namespace

// The columns must stay in the order in which Row::line joins its values.
QString DidoVergleich::headerLine()
{
    return QStringLiteral("JSON-Datei;JSON-OK;JSON-Ergebnis;Hortel-Datei;Hortel-OK;Hortel-Ergebnis;Abweichung;Vergleich-OK");
}

QString DidoVergleich::Row::line() const
{
    // JSON minus reference: 100.00 against 98.50 gives 1.50. The tolerance below only absorbs
    // rounding noise of doubles, so a difference of 0.001 is printed as 0.00 and still fails. When
    // either side failed, the comparison fails whatever the difference.
    const double difference = jsonResult - referenceResult;
    return QStringList{json,
                       okText(jsonOk),
                       amount(jsonResult),
                       reference,
                       okText(referenceOk),
                       amount(referenceResult),
                       amount(difference),
                       okText(jsonOk && referenceOk && std::fabs(difference) < 0.0000001)}
        .join(QLatin1Char(';'));
}

QString DidoVergleich::referencePath(const QString& jsonPath)
{
    static const QRegularExpression formular(QStringLiteral("/Formular/"), QRegularExpression::CaseInsensitiveOption);
    const QFileInfo json(jsonPath);
    // The slash at the end lets the pattern match when "Formular" is the last folder.
    // "D:/Test/Formular/a.json" leads to the folder "D:/Test/Hortel/"; a path without such a
    // folder stays as it is, and the reference is then looked for beside the JSON file.
    QString folder = json.absolutePath() + QLatin1Char('/');
    folder.replace(formular, QStringLiteral("/Hortel/"));
    // completeBaseName drops only the last suffix, so "a.b.json" becomes "a.b.tolm2017". The
    // separators are made native last, because the pattern looks for forward slashes.
    return QDir::toNativeSeparators(folder + json.completeBaseName() + QStringLiteral(".tolm2017"));
}

DidoVergleich::Row DidoVergleich::compare(const CasePassage& passage, const QString& jsonPath)
{
    Row row;
    row.json = QDir::toNativeSeparators(jsonPath);
    // The imported data are no case file's: a later save must not put them
    // into the file last opened (the user's case or a reference case).
    m_window.setFName(QString());
    // A failed import or computation leaves jsonOk unset, but the reference is still computed, so
    // the row shows its result.
    if (importFormTestData(jsonPath)) {
        if (const TSteuer* result = computeActiveCase(kMissingComputation)) {
            row.jsonResult = result->Erstattung;
            row.jsonOk = true;
        }
    }
    row.reference = referencePath(jsonPath);
    if (!QFileInfo::exists(row.reference)) {
        vn_logError(QStringLiteral("Hortel-Referenzdatei %1 existiert nicht.").arg(row.reference));
        return row;
    }
    const HortelProjectInfo info(row.reference, false);
    // The mode and the program id come from the reference file and are set before the load, so
    // that the case is loaded and computed under its own settings.
    m_window.switchModeTo(passage, PROGRAM_MODE(info.getModiToLoadWithAbs()), 0);
    vn_setTestModeProgId(info.getProgID());
    logTry(QStringLiteral("Laden(1)"));
    if (m_window.LoadProject(passage, row.reference, 1, false) != 1) {
        vn_logError(QStringLiteral("Hortel-Referenzdatei %1 konnte nicht geladen werden.").arg(row.reference));
        return row;
    }
    if (const TSteuer* result = computeActiveCase(kMissingComputation)) {
        row.referenceResult = result->Erstattung;
        row.referenceOk = true;
    }
    return row;
}

void DidoVergleich::run()
{
    // The run replaces case after case: the one question comes first.
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return;
    const QString folder = vnFileDialog::getExistingDirectory(&m_window, QStringLiteral("Verzeichnis mit tolm:Formular-Testdaten"),
                                                              QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // Only the folder itself is searched, not its subfolders. Sorting by name keeps the order of
    // the rows the same from run to run.
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    vnMainProgressBar::start(QStringLiteral("Vergleich"), 0, names.size(), true, true);
    QStringList rows;
    for (const QString& name : names) {
        rows << compare(*passage, dir.absoluteFilePath(name)).line();
        // The number of rows is the number of files done, so the bar ends at names.size() even
        // when comparisons failed.
        vnMainProgressBar::setValue(rows.size());
    }
    vnMainProgressBar::close();
    if (rows.isEmpty())
        return;
    const QString proposal = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                 .filePath(QStringLiteral("cirevergleich.csv"));
    const QString target = vnFileDialog::getSaveFileName(&m_window, QStringLiteral("Ergebnis des Vergleichs"), proposal, QString());
    // Without a target the results are dropped. The file of an open case is refused, because the
    // table would replace it.
    if (target.isEmpty() || KvoServices::refuseOpenCaseFile(&m_window, target))
        return;
    // The whole table is built in memory and written in one go.
    QByteArray text = headerLine().toUtf8() + '\n';
    for (const QString& row : qAsConst(rows))
        text += row.toUtf8() + '\n';
    KvoPlatformApi::WriteError error;
    // Only a failed write is reported; a successful one ends without a message.
    if (!KvoPlatformApi::UserFile::write(target, text, &error))
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText(QStringLiteral("Ergebnisdatei %1 kann nicht geschrieben werden. %2"))
                              .arg(target)
                              .arg(KvoPlatformApi::WholeFileWriter::describe(error)),
                          false, QStringLiteral("Hinweis"));
}
