#include "mainapp/batchtakeoverrun.h"

#include "mainapp/fenuiov1.h"

#include "base/log/vnlog.h"
#include "core/case/caseprogrammode.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnpassword.h"
#include "kvoservices/message/messagetext.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The developer's form of the report entries: code and file in brackets.
constexpr quint32 kBracketedErrorsTestFlag = 0x20000;
// The code of a file whose extension for saving is unknown.
constexpr int kNoExtension = -101;
// The load flags the takeover passes (not read by the store).
constexpr int kTakeoverLoadFlags = 82;

// The reason of a code as the report names it.
QString reasonOf(int code, const QString& writeReason)
{
    if (code == CaseFileDeclined)
        return QStringLiteral("Das Passwort der Datei wurde nicht eingegeben.");
    if (code == kNoExtension)
        return QStringLiteral("Für die Programmart ist keine Dateiendung bekannt.");
    const QString reason = CaseFileErrors::message(code, writeReason);
    return reason.isEmpty() ? QStringLiteral("Fehler %1").arg(code) : reason;
}

} // namespace

BatchWorkSlot::BatchWorkSlot() : m_active(ProjektIndex::activeIndex()), m_mode(KVO::Project::getCurrentModi()) {}

BatchWorkSlot::~BatchWorkSlot()
{
    if (m_slot.isValid()) {
        m_slot.deleteSteuerberechnungPtr();
        DeleteSteuerPtr(m_slot);
    }
    KVO::Project::setCurrentModi(m_mode);
    ProjektIndex::setActiveIndex(m_active);
}

bool BatchWorkSlot::take()
{
    m_slot = vn_getNextFreeSteuerPtrIndex();
    if (!m_slot.isValid())
        return false;
    ProjektIndex::setActiveIndex(m_slot);
    KVO::Project::setCurrentModi(m_mode);
    return true;
}

BatchTakeoverRun::BatchTakeoverRun(BatchSource source, const QString& targetDir, QWidget* parent)
    : m_source(source), m_targetDir(targetDir), m_parent(parent)
{
}

BatchTakeoverReport BatchTakeoverRun::run(const QStringList& files, Progress* progress)
{
    BatchTakeoverReport report;
    for (int index = 0; index < files.size(); ++index) {
        if (progress && !progress->beforeFile(index, files.at(index))) {
            report.cancelled = true;
            report.notProcessed = files.mid(index);
            break;
        }
        convert(files.at(index), report);
    }
    return report;
}

int BatchTakeoverRun::load(const QString& path, int slot)
{
    const HortelProjectInfo info(path);
    const PROGRAM_MODE current = KVO::Project::getCurrentModi();
    const PROGRAM_MODE fileMode = PROGRAM_MODE(info.getModiToLoadWithAbs());
    bool takeoverLoad = true;
    if (fileMode != 0 && dueModusWechselNoetig(current, fileMode, &takeoverLoad))
        KVO::Project::setCurrentModi(fileMode);
    // A file the mode cannot take would be saved as a case of the wrong kind.
    const quint32 fileModes = info.getModiToLoadWith() | fileMode;
    if (fileModes != 0 && !CaseProgramMode::opensFileOfModes(quint32(KVO::Project::getCurrentModi()), fileModes))
        return CaseFileOtherMode;
    HortelProjectInfoInfoCollection infos;
    const int read = vn_ladenDB(path, ProjektIndex(slot), takeoverLoad ? 1 : 0, &infos, kTakeoverLoadFlags);
    if (read != CaseFileOk)
        return read;
    if (infos.showGelbeHaken() != 0)
        GetSteuerPtr(ProjektIndex(slot))->setEditingStatusAllChilds(DatenBase::TakenOver);
    const int password = askPassword(m_parent, path, ProjektIndex(slot));
    return password == PasswordAccepted || password == PasswordNotNeeded ? CaseFileOk : CaseFileDeclined;
}

void BatchTakeoverRun::convert(const QString& path, BatchTakeoverReport& report)
{
    BatchWorkSlot slot;
    const int read = slot.take() ? load(path, slot.slot().slot()) : CaseFileNoCase;
    if (read != CaseFileOk) {
        report.loadErrors.append(batchErrorEntry(read, path));
        return;
    }
    slot.slot().getSteuerberechnungPtr();
    report.lastCounter = ++report.loaded;

    bool ok = false;
    const QString extension = m_source == BatchSource::MemberCases
        ? vnCommonApplication::getModiActiveFileExtensionWithPoint(false, &ok, true)
        : vnCommonApplication::getCurrentFileExtensionWithPoint();
    if (m_source != BatchSource::MemberCases)
        ok = !extension.isEmpty();
    const QString name = batchTargetName(m_source, path, m_targetDir, extension);
    // The case keeps its new name and folder, as a save under that name does.
    vn_SaveFallInfo(name, 3, nullptr, slot.slot());
    const CaseFileResult written =
        ok ? CaseStore::saveCase(name, slot.slot(), CaseStore::Existing::Keep) : CaseFileResult{kNoExtension, QString()};
    if (written.code == CaseFileOk) {
        report.takenOver.append(name);
        report.lastCounter = ++report.saved;
    } else {
        report.saveErrors.append(batchErrorEntry(written.code, name, written.reason));
    }
}

QString memberCaseName(const QString& fileName, const QString& extension)
{
    const int point = fileName.lastIndexOf(QLatin1Char('.'));
    QString base = point < 0 ? fileName : fileName.left(point);
    const QString lastTwo = base.right(2);
    const bool digits = lastTwo.size() == 2 && lastTwo.at(0).isDigit() && lastTwo.at(1).isDigit();
    const int year = digits ? lastTwo.toInt() : 0;
    if (year != 0) {
        const int next = year + 1;
        base.chop(next < 10 ? 1 : 2);
        base += QString::number(next);
    }
    return base + extension;
}

QString batchTargetName(BatchSource source, const QString& path, const QString& targetDir, const QString& extension)
{
    const QFileInfo file(path);
    QString name = file.fileName();
    if (source == BatchSource::MemberCases) {
        name = memberCaseName(name, extension);
    } else {
        const QString suffix = file.suffix();
        if (!suffix.isEmpty())
            name.chop(suffix.size() + 1);
        name += extension;
    }
    const QString folder = source == BatchSource::FolderScan ? file.path() : targetDir;
    return QDir(folder).filePath(name);
}

QString batchErrorEntry(int code, const QString& file, const QString& writeReason)
{
    if ((vn_getTestFlags() & kBracketedErrorsTestFlag) != 0)
        return QStringLiteral("Fehler [%1]").arg(code) + QStringLiteral(" : [%1]").arg(file);
    return QStringLiteral("Fehler : %1 (%2)").arg(file, reasonOf(code, writeReason));
}

int appendHtmlFileList(const QStringList& list, const QString& title, QString& report)
{
    if (list.isEmpty())
        return 0;
    report += QStringLiteral("<p><b>%1</b></p><ol>").arg(title);
    for (const QString& entry : list)
        report += QStringLiteral("<li>%1</li>").arg(entry.toHtmlEscaped());
    report += QStringLiteral("</ol><br>");
    return list.size();
}

QString batchReportHtml(const BatchTakeoverReport& report)
{
    QString html;
    appendHtmlFileList(report.loadErrors, QStringLiteral("Bei folgenden Dateien sind Fehler beim Einladen aufgetreten"),
                       html);
    appendHtmlFileList(report.saveErrors,
                       KvoServices::expandMessageMacros(
                           QStringLiteral("Bei folgenden Dateien sind Fehler beim $TR(Speichern) aufgetreten")),
                       html);
    appendHtmlFileList(report.takenOver, QStringLiteral("Folgende Dateien wurden erfolgreich übernommen"), html);
    appendHtmlFileList(report.notProcessed, QStringLiteral("Nicht bearbeitet (abgebrochen)"), html);
    return html;
}
