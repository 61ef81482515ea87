#include "mainapp/fenuiosave.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/casefilenames.h"
#include "mainapp/savequestion.h"

#include "base/files/userfile.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/application/workinprogress.h"
#include "gui/mainwindow/autosave.h"
#include "gui/widgets/backgroundread.h"
#include "gui/message/vnmessagebox.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "mandverw/mvdlg.h"
#include "mandverw/mvmsg.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"
#include "taxobjects/steuerhilfen.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <optional>

namespace {

// How long the status bar says that the case was saved.
constexpr int kSavedMessageMs = 5000;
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

// The line of a save behind the window, and why a command waits meanwhile.
const QString kSavingLine = QStringLiteral("Wird gespeichert …");
const QString kSavingRefusal =
    QStringLiteral("Der Fall wird noch gespeichert: bitte warten Sie, bis er auf dem Datenträger ist.");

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

} // namespace

int CaseSave::save(vnCommandEvt*, ProjektIndex slot, int noRecent, const QString& name)
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN) || vn_isSampleCase(slot) || WorkInProgress::refused())
        return 0;
    GetFensterStack(1)->saveTop(false, false, false, false);
    if (m_window.isMVMode()) {
        if (refusesUnenteredProfitCase(&m_window, slot))
            return 0;
        m_window.setFName(vn_mvGetCaseFilePath());
        if (!m_window.getFName().isEmpty()) {
            const QString folder = QFileInfo(m_window.getFName()).absolutePath();
            KvoPlatformApi::UserFile::makeFolder(folder);
            QDir::setCurrent(folder);
        }
    }
    if (m_window.getFName().isEmpty())
        return saveAsCalledBySave(slot, noRecent, name);

    if (m_window.isFlag(vnProjectMainWindow::WriteProtected)) {
        // A case opened while another program held its file is write-protected
        // for that reason; the message says so.
        kvoMessageError(&m_window, KvoServices::MessageText(
                                       LockFile::isLocked(m_window.getFName()) ? lockedText() : kWriteProtectedText)
                                       .withFileName(m_window.getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (m_window.isFlag(vnProjectMainWindow::RestoredCopy))
        return saveAsCalledBySave(slot, noRecent, name);
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    if (!hasProgramExtension(m_window.getFName(), extension)) {
        const QString withExtension = m_window.getFName() + extension;
        // Declining keeps the old name, so the next save cannot overwrite
        // the other file without asking.
        if (QFileInfo::exists(withExtension)
            && KvoServices::Message::replaceQuestion(
                   &m_window, QStringLiteral("Achtung"),
                   QStringLiteral("Die Datei existiert schon. Möchten Sie diese Datei ersetzen?"),
                   KVO::DialogButton::Cancel)
                   != KVO::DialogButton::Replace)
            return 0;
        m_window.setFName(withExtension);
    }
    if (!QFileInfo(m_window.getFName()).absoluteDir().exists()) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Das angegebene Verzeichnis existiert nicht."))
                            .withFileName(m_window.getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    if (!vn_isWritable(m_window.getFName())) {
        kvoMessageError(&m_window, KvoServices::MessageText(kWriteProtectedText).withFileName(m_window.getFName()));
        return saveAsCalledBySave(slot, noRecent, name);
    }
    switch (checkTarget(m_window.getFName())) {
    case Target::Write: break;
    case Target::SaveAs: return saveAsCalledBySave(slot, noRecent, name);
    case Target::Stop: return 0;
    }

    vn_SaveFallInfo(m_window.getFName(), 3, nullptr, slot);
    const CaseFileResult saved = m_window.saveProjectDB(m_window.getFName(), slot.slot());
    const int result = saved.code;
    if (result == 0 && m_window.isMVMode()) {
        // What the client management keeps too (the mapping table names it)
        // goes back into its database, row by row as the user confirms,
        // before it learns that the case was saved.
        vn_mvShowImportDialog(&m_window, 0, int(KVO::Project::getCurrentModi()), nullptr);
        vn_mvSetStatusBits(2);
        vn_mvSignalWaitEvent();
    }
    m_window.showIoError(saved, m_window.getFName());
    // A save that worked says so where the user looks, without a box to close.
    if (result == 0)
        m_window.statusBar()->showMessage(
            QStringLiteral("Gespeichert: %1").arg(QFileInfo(m_window.getFName()).fileName()), kSavedMessageMs);
    if (m_window.isPlanspielModusActive())
        m_window.setFName(QString());
    else if (noRecent == 0)
        m_window.updateLastProject(m_window.getFName());
    return result == 0 ? 1 : 0;
}

QString CaseSave::lockedText() const
{
    return m_window.isMVMode() ? kLockedTextClientManagement : kLockedText;
}

CaseSave::Target CaseSave::checkTarget(const QString& path)
{
    if (LockFile::isLocked(path)) {
        kvoMessageError(&m_window, KvoServices::MessageText(lockedText()).withFileName(path));
        return Target::SaveAs;
    }
    // A copy never replaces a case this program has open: the open case
    // would lose its file behind the window's back.
    if (m_savingCopy)
        return KvoServices::refuseOpenCaseFile(&m_window, path) ? Target::SaveAs : Target::Write;
    if (!m_window.caseFileChangedOnDisk())
        return Target::Write;
    switch (askAboutChangedCaseFile()) {
    case KVO::DialogButton::Replace: return Target::Write;
    case KVO::DialogButton::Save: return Target::SaveAs;
    default: return Target::Stop;
    }
}

int CaseSave::askAboutChangedCaseFile()
{
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Question;
    request.parent = &m_window;
    request.title = QStringLiteral("Achtung");
    request.icon = KvoServices::MessageIcon::Warning;
    request.text = KvoServices::messageHtml(
        KvoServices::MessageText(
            QStringLiteral("<p>Die Datei %1 wurde geändert, seit Sie sie geöffnet oder zuletzt $TR(gespeichert) haben, "
                           "vermutlich von einem anderen Programm.</p><p>Wenn Sie sie überschreiben, gehen diese "
                           "Änderungen verloren.</p>"))
            .arg(QDir::toNativeSeparators(m_window.getFName())));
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

int CaseSave::saveAsCalledBySave(ProjektIndex slot, int noRecent, const QString& name)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::SaveAsCalledBySave, OptionSection::Private);
    return m_window.saveAs(nullptr, slot, noRecent, name);
}

int CaseSave::saveAs(vnCommandEvt*, ProjektIndex slot, int noRecent, const QString& preset)
{
    if (WorkInProgress::refused() || refusesUnenteredProfitCase(&m_window, slot))
        return 0;
    if (KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN) || m_window.isMVMode()
        || vnTolmCloudUtils::isTolmCloudFall(m_window.getFName()))
        return 0;
    const bool planning = m_window.isPlanspielModusActive();
    if (planning)
        m_window.setFName(QString());
    QString name;
    if (!m_window.getFName().isEmpty()) {
        name = m_window.getFName();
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
    const QString previous = m_window.getFName();
    if (!m_window.fSaveAsForm(name, QStringList()))
        return 0;
    // A sample case goes into a file of the user's own and is an ordinary
    // case there; the sample's file is never written over.
    const bool sample = vn_isSampleCase(slot);
    if (sample && !previous.isEmpty() && QFileInfo(name).absoluteFilePath() == QFileInfo(previous).absoluteFilePath()) {
        kvoMessageHinweis(&m_window, KvoServices::MessageText(QStringLiteral("Der Musterfall selbst wird nicht "
                                                                             "überschrieben. Bitte wählen Sie einen "
                                                                             "anderen Namen."))
                                         .withFileName(name));
        vn_makeHomeDirCurrentDir();
        return 0;
    }
    Steuer* steuer = GetSteuerPtr(slot);
    if (sample && steuer)
        steuer->setProperty(OptionKey::Musterfall, DatenTyp(0));
    // The chosen file is the target of the save below; without the recent
    // list it is saved as a copy and the case keeps its name and status.
    const CaseFileStamp previousStamp = m_window.fileStamp();
    const unsigned long previousFlags = m_window.getFlags();
    m_window.setFName(name);
    m_window.clearFlag(vnProjectMainWindow::WriteProtected | vnProjectMainWindow::RestoredCopy);
    m_window.setMainCaption();
    setPassword(&m_window);
    m_savingCopy = noRecent != 0;
    const int result = m_window.save(nullptr, slot, noRecent, name);
    m_savingCopy = false;
    if (sample && steuer && (result == 0 || noRecent != 0))
        steuer->setProperty(OptionKey::Musterfall, DatenTyp(1));
    if (result == 0 || noRecent != 0) {
        m_window.setFName(previous);
        m_window.setFileStamp(previousStamp);
        m_window.setFlag(previousFlags & (vnProjectMainWindow::WriteProtected | vnProjectMainWindow::RestoredCopy));
    }
    vn_makeHomeDirCurrentDir();
    if (noRecent == 0 && !planning) {
        m_window.updateLastProject(m_window.getFName());
    } else if (planning && result != 0) {
        m_window.updateLastProject(name);
        if (steuer)
            steuer->ClearSichernNoetig();
        m_window.setFName(QString());
    }
    m_window.setMainCaption();
    return result;
}

CaseFileResult CaseSave::saveProjectDB(const QString& path, int slot)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(active);
    if (DatenBase* churchTax = steuer ? steuer->GetDB(QStringLiteral("Sa_[M]"), false, true, false, false) : nullptr)
        Sa_(churchTax).fillVerbleibendeKirchensteuer();
    const bool needed = steuer && steuer->SichernNoetig() != 0;
    const bool caseFile
        = path != AutoSave::getAutoSaveName() && !m_savingCopy && !m_window.isPlanspielModusActive() && !vn_isIOTest(1);
    // A save replaces the file by a new one, whole or not at all; the file's
    // other names (hard links) then keep the state before, which the user
    // is told.
    const bool furtherNames = caseFile && vn_hasFurtherNames(path);
    // The case file is locked before it is written, so that two programs
    // never both write it; the lock held so far stays until the save is done.
    // Taken behind the window with the write: making the lock file lasting
    // waits for the disk.
    std::unique_ptr<LockFile::Lock> newLock;
    if (caseFile && !LockFile::nameFits(path))
        return {CaseFileNameTooLong, QString()};
    const bool locks = caseFile && !LockFile::holds(path);
    const CaseFileResult result = [&] {
        // The line and the refusals from before the case is copied.
        BehindWindow saving(kSavingLine, kSavingRefusal);
        return m_window.sichernDB(path, slot, [&](const CaseStore::Write& write) {
            CaseFileResult written;
            saving.run([&] {
                if (locks && !(newLock = LockFile::acquire(path)))
                    written = {CaseFileLocked, QString()};
                else
                    written = write();
            });
            return written;
        });
    }();
    if (result.code < 0)
        return result;
    if (caseFile) {
        const QTime autoSaveTime = AutoSave::autoSaveTime();
        AutoSave::cleanUpAutoSave();
        AutoSave::autoSave(&m_window, -1);
        AutoSave::autoSaveTime(autoSaveTime);
        m_window.clearFlag(vnProjectMainWindow::RestoredCopy | vnProjectMainWindow::WriteProtected);
        if (newLock)
            LockFile::hold(path, std::move(newLock));
        if (const Steuer* saved = GetSteuerPtr(ProjektIndex(slot)))
            m_window.setFileStamp(saved->fileStamp());
        if (furtherNames)
            kvoMessageHinweis(&m_window, KvoServices::MessageText(
                                             QStringLiteral("<p>Die Datei %1 war auch unter anderen Namen erreichbar "
                                                            "(feste Verknüpfungen). Sie wurde unter diesem Namen als "
                                                            "eigene Datei $TR(gespeichert); unter den anderen Namen "
                                                            "bleibt der bisherige Stand.</p>"))
                                             .arg(QDir::toNativeSeparators(path)));
    } else if (path == AutoSave::getAutoSaveName() && needed) {
        // An auto-save is no save: the case still has unsaved changes.
        if (Steuer* saved = GetSteuerPtr(active))
            saved->SetSichernNoetig();
    }
    return result;
}

int CaseSave::saveProjectToFile(const QString& path)
{
    return !path.isEmpty() && m_window.saveProjectDB(path, ProjektIndex::activeIndex().slot()).code == 0 ? 1 : 0;
}

QString CaseSave::defaultSaveAsName(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    const HortelProjectInfoProgramData program(steuer);
    SaveAsNameParts parts;
    parts.firstName = program.getVorname();
    parts.lastName = program.getNachname();
    parts.firstNameFirst = vnOptionsGlobal::getOptionData(OptionKey::SaveAs).toInt() == 2;
    const QMap<QString, DatenTyp> properties = steuer ? steuer->properties() : QMap<QString, DatenTyp>();
    const int originalMode = properties.value(QStringLiteral("FallUrspruenglicherModi")).toInt();
    if (originalMode != 0 && KVO::Project::isModiActive(ulong(originalMode)))
        parts.originalFile = properties.value(QStringLiteral("FallUrspruenglicherName")).toQString();
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        parts.profitTakeoverFile = m_window.getProjectDueFilename();
    // A business's case names its entrepreneur or firm: the master data of
    // the VAT and trade-tax returns, or of the profit determination.
    const auto business = [steuer](const QString& field) {
        for (const QString& record : {QStringLiteral("Kont_[M]\\Stamm001_\\"), QStringLiteral("Kont_[M]\\Stamm001_[0]\\")}) {
            const QString text = steuer ? steuer->getValue(record + field).toQString() : QString();
            if (!text.trimmed().isEmpty())
                return text;
        }
        return QString();
    };
    parts.entrepreneurFirstName = business(QStringLiteral("st1_VornameUnternehmer"));
    parts.entrepreneurLastName = business(QStringLiteral("st1_NachnameUnternehmer"));
    parts.firm = business(QStringLiteral("st1_Firma"));
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)) {
        // The name the takeover assistant was given for the new logbook.
        parts.caseName = properties.value(QStringLiteral("FallName")).toQString();
        if (FabuGlobal* logbook = GetFabuGlobalExternal(slot.slot())) {
            if (FabuDB* db = logbook->database())
                parts.firstPlate = db->value(QStringLiteral("SELECT Kennzeichen FROM fabuFahrzeuge ORDER BY FahrzeugID")).toString();
        }
    }
    parts.mode = KVO::Project::getCurrentModi();
    parts.extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    parts.planning = m_window.isPlanspielModusActive();
    parts.taken = [](const QString& fileName) { return QFileInfo::exists(vn_makeFullPath(fileName)); };
    // The profit file taken over names one proposal only.
    if (!parts.profitTakeoverFile.isEmpty())
        m_window.setProjectDueFilename(QString());
    return ::defaultSaveAsName(parts);
}

int CaseSave::updateLastProject(const QString& path)
{
    std::optional<HortelProjectInfo> info;
    if (!path.isEmpty()) {
        info.emplace(path);
        if (!info->valid() || !info->isCurrentVersion())
            return 0;
    }
    int result = 0;
    if (m_window.isPLHConnectedOrMVMode())
        emit m_window.signal_setMandantText(m_window.mandantText());
    else if (!KVO::Project::isModiActive(PROGRAM_MODE::MANDANTEN))
        result = info ? m_window.vnSteuerMainWindow::updateLastProject(path, *info)
                      : m_window.vnSteuerMainWindow::updateLastProject(path);
    m_window.setMainCaption();
    return result;
}

bool vn_isSampleCase()
{
    return vn_isSampleCase(ProjektIndex::activeIndex());
}

bool vn_isSampleCase(ProjektIndex slot)
{
    if ((vn_getTestFlags() & kSaveSampleCaseFlag) != 0)
        return false;
    // The open case's properties are edited as the file properties.
    if (slot == ProjektIndex::activeIndex())
        return vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties);
    const Steuer* steuer = GetSteuerPtr(slot);
    return steuer && steuer->property(OptionKey::Musterfall).toBool();
}

bool sampleCaseSaveRefused(QWidget* window)
{
    if (!vn_isSampleCase())
        return false;
    kvoMessageHinweis(window, QStringLiteral("Ein Musterfall wird nicht gespeichert. Mit „Speichern unter …“ "
                                             "behalten Sie Ihre Eingaben in einer eigenen Datei."));
    return true;
}

bool saveAfterSaveQuestion(vnFhoMainWindow& window)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    if (vn_isSampleCase()) {
        vnCommandEvt evt(&window, CommandId::SaveCaseAs);
        return window.saveAs(&evt, active, 0, QString()) != 0;
    }
    vnCommandEvt evt(&window, CommandId::SaveCase);
    return window.save(&evt, active, 0, QString()) != 0;
}
