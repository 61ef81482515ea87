// Case save and save-as, the proposed file name, the save question and the
// entry of a file into the recent-project list.
#include "mainapp/fenu.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/files/filenamehelper.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/mainwindow/autosave.h"
#include "gui/message/vnmessagebox.h"
#include "mandverw/mvcasefile.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"
#include "kvoservices/message/messagetext.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace {

const QString kSaveText = QStringLiteral("Möchten Sie die an der Datei vorgenommenen Änderungen jetzt $TR(speichern)?");
const QString kNoDataText =
    QStringLiteral("Sie können die Datei nicht $TR(speichern), da Sie noch keine Daten erfasst haben.");
const QString kWriteProtectedText = QStringLiteral("Der Datenträger ist schreibgeschützt.");
const QString kLockedText = QStringLiteral(
    "<p><b>Die Datei ist durch ein anderes Programm gesperrt. Sie können sie nicht $TR(speichern).</b></p>"
    "<p>Sie haben folgende Möglichkeiten:</p><ul><li>$TR(Speichern) Sie die Datei im folgenden Dialog unter einem "
    "anderen Namen.</li><li>Beenden Sie das andere Programm und $TR(speichern) Sie die Datei erneut.</li><li>Ist die "
    "Datei in keinem anderen Programm geöffnet, können Sie die Sperrdatei löschen. (Sie hat den gleichen Dateinamen "
    "ergänzt um die Endung .lck)</li></ul>");
const QString kLockedTextClientManagement = QStringLiteral(
    "<p><b>Die Datei ist durch ein anderes Programm gesperrt. Sie können sie nicht $TR(speichern).</b></p>"
    "<p>Ist dies nicht der Fall, können Sie die Sperrdatei löschen. (Sie hat den gleichen Dateinamen ergänzt um die "
    "Endung .lck)</p>");

// Test flag that lets the sample case be saved.
constexpr quint32 kSaveSampleCaseFlag = 4;

// Until the accounts library keeps a chart of accounts, a profit case counts
// as having none while it holds no data at all.
bool hasNoChartOfAccounts(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    return !steuer || steuer->isAllEmpty();
}

bool refusesUnenteredProfitCase(QWidget* window, ProjektIndex slot)
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE) || !hasNoChartOfAccounts(slot))
        return false;
    kvoMessageError(window, kNoDataText, false, QStringLiteral("Fehler"));
    return true;
}

bool isSampleCase()
{
    return vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties)
           && (vn_getTestFlags() & kSaveSampleCaseFlag) == 0;
}

// The file has the program's extension. Without a suffix it never has; with
// another one it counts as having it in developer test runs.
bool hasProgramExtension(const QString& path, const QString& extension)
{
    const QFileInfo file(path);
    if (file.completeSuffix().isEmpty())
        return false;
    const bool same = QString::compare(extension, QLatin1Char('.') + file.suffix(), Qt::CaseInsensitive) == 0;
    return same || vn_getTestFlags() != 0 || vn_isAnyTest();
}

QString personName(const QString& first, const QString& last, bool firstNameFirst)
{
    const QString separator = first.isEmpty() || last.isEmpty()
        ? QString()
        : (firstNameFirst ? QStringLiteral(" ") : QStringLiteral(", "));
    return firstNameFirst ? first + separator + last : last + separator + first;
}

} // namespace

int vnFhoMainWindow::save(vnCommandEvt*, ProjektIndex slot, int noRecent, const QString& name)
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN) || isSampleCase())
        return 0;
    GetFensterStack(1)->saveTop(false, false, false, false);
    if (isMVMode()) {
        if (refusesUnenteredProfitCase(this, slot))
            return 0;
        setFName(vn_mvGetCaseFilePath());
        if (!getFName().isEmpty()) {
            const QString folder = QFileInfo(getFName()).absolutePath();
            QDir().mkpath(folder);
            QDir::setCurrent(folder);
        }
    }
    if (getFName().isEmpty())
        return saveAsCalledBySave(slot, noRecent, name);

    if (isFlag(WriteProtected)) {
        // A case opened while another program held its file is write-protected
        // for that reason; the message says so.
        kvoMessageError(this, KvoServices::MessageText(LockFile::isLocked(getFName()) ? lockedText() : kWriteProtectedText)
                                  .withFileName(getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (isFlag(RestoredCopy))
        return saveAsCalledBySave(slot, noRecent, name);
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    if (!hasProgramExtension(getFName(), extension)) {
        const QString withExtension = getFName() + extension;
        // Declining keeps the old name, so the next save cannot overwrite
        // the other file without asking.
        if (QFileInfo::exists(withExtension)
            && KvoServices::Message::replaceQuestion(
                   this, QStringLiteral("Achtung"),
                   QStringLiteral("Die Datei existiert schon. Möchten Sie diese Datei ersetzen?"),
                   KVO::DialogButton::Cancel)
                != KVO::DialogButton::Replace)
            return 0;
        setFName(withExtension);
    }
    if (!QFileInfo(getFName()).absoluteDir().exists()) {
        kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Das angegebene Verzeichnis existiert nicht."))
                                  .withFileName(getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (!vn_isWritable(getFName())) {
        kvoMessageError(this, KvoServices::MessageText(kWriteProtectedText).withFileName(getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (LockFile::isLocked(getFName())) {
        kvoMessageError(this, KvoServices::MessageText(lockedText()).withFileName(getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (!m_savingCopy && caseFileChangedOnDisk()) {
        const int answer = askAboutChangedCaseFile();
        if (answer == KVO::DialogButton::Save)
            return saveAsCalledBySave(slot, noRecent, name);
        if (answer != KVO::DialogButton::Replace)
            return 0;
    }

    int result = 0;
    {
        const KvoServices::WaitCursor wait;
        vn_SaveFallInfo(getFName(), 3, nullptr, slot);
        result = saveProjectDB(getFName(), slot.slot());
    }
    if (result == 0 && isMVMode()) {
        vn_mvSetStatusBits(2);
        vn_mvSignalWaitEvent();
    }
    showIoError(result);
    if (isPlanspielModusActive())
        setFName(QString());
    else if (noRecent == 0)
        updateLastProject(getFName());
    return result == 0 ? 1 : 0;
}

QString vnFhoMainWindow::lockedText() const
{
    return isMVMode() ? kLockedTextClientManagement : kLockedText;
}

int vnFhoMainWindow::askAboutChangedCaseFile()
{
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Question;
    request.parent = this;
    request.title = QStringLiteral("Achtung");
    request.icon = KvoServices::MessageIcon::Warning;
    request.text = KvoServices::messageHtml(
        KvoServices::MessageText(
            QStringLiteral("<p>Die Datei %1 wurde geändert, seit Sie sie geöffnet oder zuletzt $TR(gespeichert) haben, "
                           "vermutlich von einem anderen Programm.</p><p>Wenn Sie sie überschreiben, gehen diese "
                           "Änderungen verloren.</p>"))
            .arg(QDir::toNativeSeparators(getFName())));
    request.defaultValue = KVO::DialogButton::Cancel;
    const std::pair<KVO::DialogButton::ButtonType, QString> answers[] = {
        {KVO::DialogButton::Replace, QStringLiteral("Überschreiben")},
        {KVO::DialogButton::Save, QStringLiteral("Unter anderem Namen $TR(speichern)")},
        {KVO::DialogButton::Cancel, KVO::DialogButton::label(KVO::DialogButton::Cancel)},
    };
    for (const auto& [button, label] : answers) {
        KvoServices::UserChoice choice;
        choice.value = int(button);
        choice.label = KvoServices::expandMessageMacros(label);
        choice.rejecting = button == KVO::DialogButton::Cancel;
        request.choices.append(choice);
    }
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    return answer.given ? answer.value : int(KVO::DialogButton::Cancel);
}

int vnFhoMainWindow::saveAsCalledBySave(ProjektIndex slot, int noRecent, const QString& name)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::SaveAsCalledBySave, OptionSection::Private);
    return saveAs(nullptr, slot, noRecent, name);
}

int vnFhoMainWindow::saveAs(vnCommandEvt*, ProjektIndex slot, int noRecent, const QString& preset)
{
    if (refusesUnenteredProfitCase(this, slot))
        return 0;
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN) || isMVMode()
        || vnTolmCloudUtils::isTolmCloudFall(getFName()))
        return 0;
    const bool planning = isPlanspielModusActive();
    if (planning)
        setFName(QString());
    QString name;
    if (!getFName().isEmpty()) {
        name = getFName();
        if (!preset.isNull()) {
            name = preset;
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::SaveAsFirstSave,
                                                           OptionSection::Private);
        }
    } else {
        name = defaultSaveAsName(slot);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::SaveAsFirstSave, OptionSection::Private);
    }
    vn_makeFileDirCurrentDir();
    const QString previous = getFName();
    if (!fSaveAsForm(name, QStringList()))
        return 0;
    // The chosen file is the target of the save below; without the recent
    // list it is saved as a copy and the case keeps its name and status.
    const CaseFileStamp previousStamp = fileStamp();
    const unsigned long previousFlags = getFlags();
    setFName(name);
    clearFlag(WriteProtected | RestoredCopy);
    setMainCaption();
    setPassword(this);
    m_savingCopy = noRecent != 0;
    const int result = save(nullptr, slot, noRecent, name);
    m_savingCopy = false;
    if (result == 0 || noRecent != 0) {
        setFName(previous);
        setFileStamp(previousStamp);
        setFlag(previousFlags & (WriteProtected | RestoredCopy));
    }
    vn_makeHomeDirCurrentDir();
    if (noRecent == 0 && !planning) {
        updateLastProject(getFName());
    } else if (planning && result != 0) {
        updateLastProject(name);
        if (Steuer* steuer = GetSteuerPtr(slot))
            steuer->ClearSichernNoetig();
        setFName(QString());
    }
    setMainCaption();
    return result;
}

int vnFhoMainWindow::saveProjectDB(const QString& path, int slot)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    const Steuer* steuer = GetSteuerPtr(active);
    const bool needed = steuer && steuer->SichernNoetig() != 0;
    const bool caseFile =
        path != AutoSave::getAutoSaveName() && !m_savingCopy && !isPlanspielModusActive() && !vn_isIOTest(1);
    // The case file is locked before it is written, so that two programs
    // never both write it; the lock held so far stays until the save is done.
    std::unique_ptr<QLockFile> newLock;
    if (caseFile && !LockFile::holds(path)) {
        newLock = LockFile::acquire(path);
        if (!newLock)
            return CaseFileLocked;
    }
    const int result = sichernDB(path, slot);
    if (result < 0)
        return result;
    if (caseFile) {
        const QTime autoSaveTime = AutoSave::autoSaveTime();
        AutoSave::cleanUpAutoSave();
        AutoSave::autoSave(this, -1);
        AutoSave::autoSaveTime(autoSaveTime);
        clearFlag(RestoredCopy | WriteProtected);
        if (newLock)
            LockFile::hold(path, std::move(newLock));
        if (const Steuer* saved = GetSteuerPtr(ProjektIndex(slot)))
            setFileStamp(saved->fileStamp());
    } else if (path == AutoSave::getAutoSaveName() && needed) {
        // An auto-save is no save: the case still has unsaved changes.
        if (Steuer* saved = GetSteuerPtr(active))
            saved->SetSichernNoetig();
    }
    return result;
}

int vnFhoMainWindow::saveProjectToFile(const QString& path)
{
    return !path.isEmpty() && saveProjectDB(path, ProjektIndex::activeIndex().slot()) == 0 ? 1 : 0;
}

QString vnFhoMainWindow::defaultSaveAsName(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    const HortelProjectInfoProgramData program(steuer);
    const PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    const bool firstNameFirst = vnOptionsGlobal::getOptionData(OptionKey::SaveAs).toInt() == 2;
    QString person = personName(program.getVorname(), program.getNachname(), firstNameFirst);
    bool keepAsItIs = false;

    const QMap<QString, DatenTyp> properties = steuer ? steuer->properties() : QMap<QString, DatenTyp>();
    const int originalMode = properties.value(QStringLiteral("FallUrspruenglicherModi")).toInt();
    if (originalMode != 0 && KVO::Project::isModiActive(ulong(originalMode))) {
        const QString original =
            QFileInfo(properties.value(QStringLiteral("FallUrspruenglicherName")).toQString()).completeBaseName();
        if (!original.isEmpty()
            && original != person + QStringLiteral(" - ")
                    + vnCommonApplication::getCurrentFileModiShortFileDescription(mode)) {
            person = original;
            keepAsItIs = true;
        }
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE) && !getProjectDueFilename().isEmpty()) {
        const QRegularExpression lastYear(QStringLiteral("EÜR %1$").arg(CaseFileVersion::kTaxYear));
        person = QFileInfo(getProjectDueFilename())
                     .completeBaseName()
                     .replace(lastYear, QStringLiteral("EÜR %1").arg(CaseFileVersion::kTaxYear + 1));
        keepAsItIs = true;
        setProjectDueFilename(QString());
    }

    QString name = FileNameHelper::removeInvalidCharsFromFileName(person);
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    const bool planning = isPlanspielModusActive();
    if (!name.isEmpty() && !planning) {
        if (!keepAsItIs)
            name = vnCommonApplication::getCurrentFileModiShortFileDescription(name, mode);
        return name + extension;
    }
    const QString numbered = planning ? QStringLiteral("Planspiel%1") : QStringLiteral("Datei%1");
    for (int n = 1;; ++n) {
        const QString candidate =
            vnCommonApplication::getCurrentFileModiShortFileDescription(numbered.arg(n), mode) + extension;
        if (!QFileInfo::exists(vn_makeFullPath(candidate)))
            return candidate;
    }
}

bool vnFhoMainWindow::askForSave()
{
    const vnOption* noCase = vnOptionsGlobal::getOption(OptionKey::KeinFallAngelegt, OptionSection::Private);
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!noCase || noCase->data().toInt() != 0 || !steuer || steuer->SichernNoetig() == 0)
        return true;
    bool goOn = true;
    bool saveNow = false;
    if (GetGlobal()->isNUVVersion()) {
        const vnWarning question(this, kSaveText, false, QStringLiteral("Achtung"), 3);
        goOn = !question.isCancel();
        saveNow = question.isYes();
    } else {
        const int answer = KvoServices::Message::saveQuestion(this, QStringLiteral("Achtung"), kSaveText,
                                                              KVO::DialogButton::Save);
        goOn = answer != KVO::DialogButton::Cancel;
        saveNow = answer == KVO::DialogButton::Save;
    }
    if (saveNow) {
        vnCommandEvt evt(this, CommandId::SaveCase);
        if (save(&evt, ProjektIndex::activeIndex(), 0, QString()) == 0)
            goOn = false;
    }
    QCoreApplication::processEvents();
    return goOn;
}

int vnFhoMainWindow::updateLastProject(const QString& path)
{
    if (!path.isEmpty()) {
        const HortelProjectInfo info(path);
        if (!info.valid() || !info.isCurrentVersion())
            return 0;
    }
    int result = 0;
    if (isPLHConnectedOrMVMode())
        emit signal_setMandantText(mandantText());
    else if (!KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN))
        result = vnSteuerMainWindow::updateLastProject(path);
    setMainCaption();
    return result;
}
