#include "mainapp/fenuio.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiosave.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/casehandover.h"
#include "core/case/casepreloader.h"
#include "core/case/casepassword.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/autosave.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/application/workinprogress.h"
#include "gui/widgets/backgroundread.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"
#include "gui/factory/vndialogfactory.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "services/logbook/fabudueassi.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kSource = "mainapp/fenuio";

// The modes whose earlier-year files start the takeover selection of the mode.
const PROGRAM_MODE kTakeoverSelectionModes[] = {
    PROGRAM_MODE::UST_VA,       PROGRAM_MODE::UST,          PROGRAM_MODE::GEWST,
    PROGRAM_MODE::UNNAMED_1000, PROGRAM_MODE::BRUTTO_NETTO, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG,
    PROGRAM_MODE::MINIJOB,      PROGRAM_MODE::UNNAMED_800,  PROGRAM_MODE::GEF_ONLY,
};
// The choice of the takeover selection that runs the takeover wizard.
const int kTakeoverWizard = 8;
// Results of the logbook takeover assistant: finished, and one of the
// values that mean it did not finish.
const int kWizardFinished = 16;
const int kWizardNotFinished = 0;
const int kWizardEnded = 128;
const int kWizardEndedOtherwise = 256;

// The question asked before this load counts for this load only.
struct PasswordQueryScope
{
    ~PasswordQueryScope() { CasePassword::clearQueryState(); }
};

bool isTakeoverSelectionMode(quint32 mode)
{
    for (const PROGRAM_MODE listed : kTakeoverSelectionModes) {
        if (mode == listed)
            return true;
    }
    return false;
}

// The tax year of a profit-determination file of the profit program: its
// own "EuerJahr" when it names one, else this program's year; one more when
// the takeover is forced.
int profitFileTaxYear(const HortelProjectInfo& info, bool forced)
{
    const int ownYear = info.getXmlInfo().value(QStringLiteral("EuerJahr")).toInt();
    return (ownYear != 0 ? ownYear : CaseFileVersion::kTaxYear) + (forced ? 1 : 0);
}

// A file of a newer program whose build this program still reads; the I/O
// test loads it with the newer-version flags.
bool isNewerProgramFile(const HortelProjectInfo& info)
{
    const HortelProjectInfoProgramData* file = info.getProgramInfoPtr();
    const FileVersionInfo* program = GetGlobal()->exeFileVersionData();
    return file && program && quint16(file->getMajorVersion()) > quint16(program->getFileMajorVersion())
        && quint16(program->getFileBuildVersion()) >= quint16(file->getBuildVersion());
}

// Reads the case file on a worker while the window answers; the load that
// follows takes the read over and installs the whole case at once. The
// progress window is modal and the work counts as running: no open, save,
// mode switch or quit reaches the program until the read is in, or until
// the user gives it up with "Abbrechen" (false; a read that does not end,
// a file that does not answer, is left to its thread).
bool readAhead(QWidget* window, const QString& path)
{
    CaseStore::preload(path);
    if (!CasePreloader::isReading())
        return true;
    const WorkInProgress::Scope reading(
        QStringLiteral("Der Fall wird noch gelesen: bitte warten Sie, bis er geöffnet ist."));
    const std::function<bool(std::chrono::milliseconds)> ended = CasePreloader::waitForRead();
    const bool read = runInBackground(window, QStringLiteral("Fall öffnen"), QStringLiteral("Der Fall wird gelesen …"),
                                      [&ended](const BackgroundProgress& going) {
                                          while (!ended(std::chrono::milliseconds(50))) {
                                              if (!going(0, 0))
                                                  return;
                                          }
                                      });
    if (!read) {
        vn_logInfo(QStringLiteral("Falldatei %1: das Lesen wurde abgebrochen").arg(path));
        CasePreloader::abandon(std::chrono::milliseconds(0));
    }
    return read;
}

} // namespace

int CaseLoad::loadProject(const CasePassage& passage, const QString& path, bool batch)
{
    if (WorkInProgress::refused())
        return 0;
    // A route of the file (a takeover, an assistant) goes on with the
    // passage of the command that loads it.
    const HeldPassage::Hold hold = m_window.holdCasePassage(passage);
    const PasswordQueryScope passwordQuery;
    m_window.toggleFormViewer();
    const QString previousName = m_window.getFName();
    QString file = path;
    if (file.isEmpty()) {
        file = previousName;
        if (!m_window.fOpenForm(file, 1))
            return 0;
    } else {
        if (!QFileInfo(file).isFile()) {
            if (vn_isIOTest(1))
                vn_logWarning(QStringLiteral("Datei nicht gefunden."));
            return 0;
        }
        if (!vn_isAnyTest() && !m_window.checkIfDifferentFile(file))
            return 0;
    }
    m_window.setFName(file);
    if (m_window.getFName().isEmpty())
        return 0;
    if (vn_isIOTest(1))
        return loadProjectForIoTest(passage, file, batch);

    const HortelProjectInfo info = [&file] {
        const KvoServices::WaitCursor wait;
        return CaseHandOver::header(file);
    }();
    const bool forced = vnOptionsGlobal::getBoolOption(OptionKey::DueErzwingen, OptionSection::Private);
    const bool import = info.getErrorValue() == CaseFilePreviousYear || forced;
    if (info.getModiToLoadWith() == PROGRAM_MODE::EUE && info.getProgID() == CaseFileVersion::kProfitProgramId)
        GetGlobal()->setSteuerjahr(profitFileTaxYear(info, forced));
    if (import) {
        const int routed = routeEarlierYearFile(passage, info, file);
        if (routed >= 0) {
            // The file never becomes the case file: the case keeps its name.
            if (m_window.getFName() == file)
                m_window.setFName(previousName);
            return routed;
        }
        // Every other earlier-year file (the income-tax family's) is loaded
        // by the takeover load and taken over below.
    }

    HortelProjectInfoInfoCollection infos;
    int result = m_window.loadProjectDB(passage, file, ProjektIndex::activeIndex().slot(), import ? 1 : 0, &infos, 0);
    if (m_window.showIoError(result) < 0) {
        // A failed load leaves the case as it was; so must its name, or the
        // next save would write it over the file that failed.
        m_window.setFName(previousName);
    } else {
        result = CaseFileOk;
        if (m_window.checkCasePassword(passage, 1) == 0)
            result = CaseFileDeclined;
    }
    if (import && result >= 0) {
        if (m_window.checkPlanspielModus(false)) {
            m_window.setFName(QString());
            return 1;
        }
        return takeOverLoadedEarlierCase(passage, file, infos);
    }
    finishLoad(result, batch);
    return result >= 0 ? 1 : 0;
}

int CaseLoad::routeEarlierYearFile(const CasePassage& passage, const HortelProjectInfo& info, const QString& path)
{
    const PROGRAM_MODE fileMode = PROGRAM_MODE(info.getModiToLoadWith());
    if (isTakeoverSelectionMode(fileMode) && KVO::Project::isModiAvailible(fileMode)) {
        m_window.startDueAuswahl(fileMode, path);
        return 0;
    }
    if (fileMode == PROGRAM_MODE::EUE) {
        const PROGRAM_MODE currentMode = KVO::Project::getCurrentModi();
        if (m_window.doAfterDueLoad(2, fileMode, currentMode, path) == 1) {
            // The assistant made a new case from the file: it has no file yet.
            m_window.setFName(QString());
            return 0;
        }
        // The assistant told the user why nothing was taken over.
        KVO::Project::setCurrentModi(currentMode);
        return 0;
    }
    if (fileMode == PROGRAM_MODE::FAHRTENBUCH) {
        const int result = launchFabuDueassi(&m_window, 0, path);
        if (result == 0)
            return 0;
        CaseHandOver::handOver(path);
        m_window.handleModeSelection(passage, fileMode, CommandId::LoadCaseFile);
        return result;
    }
    return -1;
}

int CaseLoad::takeOverLoadedEarlierCase(const CasePassage& passage, const QString& path,
                                        HortelProjectInfoInfoCollection& infos)
{
    m_window.fOpenClosePopups(0, 0);
    // The earlier case never becomes the case file.
    m_window.setFName(QString());
    if (infos.showAuswahldialog() != 0) {
        GetGlobal()->setDatenuebernahmeModus(1);
        vnOptionsGlobal::updateOptionData(DatenTyp(kTakeoverWizard), OptionKey::DatenuebernahmeAusProgrammAuswahl,
                                          OptionSection::Private);
        if (m_window.doDatenuebernahme(path) == 1) {
            // A takeover wizard that made no case showed the start page
            // again: it stays.
            if (!vn_isAnyTest() && !m_window.isCaseOpen())
                return 0;
            m_window.refreshAfterProjectChange(1);
            QCoreApplication::postEvent(vnCommonApplication::commonMainWidget(), new vnUpdateGuiEvent(0));
            if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon))
                refreshRibbonAfterLoad(true);
            m_window.updateGui(14);
            return 1;
        }
        m_window.resetCaseState(passage, true, false);
        QCoreApplication::postEvent(vnCommonApplication::commonMainWidget(), new vnUpdateGuiEvent(0));
        m_window.showBackStage();
        return 0;
    }
    finishLoad(CaseFileOk, false);
    return 1;
}

void CaseLoad::finishLoad(int result, bool batch)
{
    const bool ioTest = vn_isIOTest(1);
    if (m_window.m_viewController)
        m_window.m_viewController->reset(true);
    vn_makeHomeDirCurrentDir();
    if (!batch || ioTest) {
        const KvoServices::WaitCursor wait;
        if (result >= 0) {
            m_window.setCaseOpen(true);
            refreshRibbonAfterLoad(false);
            m_window.updateGui(14);
        } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
                   || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)) {
            m_window.showBackStage();
        }
    }
    if (!m_window.getFName().isEmpty())
        m_window.queueRegularBookingsAfterLoad();
}

int CaseLoad::loadProjectForIoTest(const CasePassage& passage, const QString& path, bool batch)
{
    if (vn_isSubTest(QStringLiteral("eue")) || vn_isIOTest(0x10180))
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
    const HortelProjectInfo info(path);
    const bool import = info.getErrorValue() == CaseFilePreviousYear;
    const int flags = batch && isNewerProgramFile(info) ? 73 : 9;
    const char* kind = import ? "imp " : "open";
    vn_logInfo(QStringLiteral("try %1").arg(QStringLiteral("LoadProject")));
    vn_logInfo(QLatin1String(kind));
    HortelProjectInfoInfoCollection infos;
    int result = m_window.loadProjectDB(passage, path, ProjektIndex::activeIndex().slot(), import ? 1 : 0, &infos, flags);
    if (result < 0 && result != CaseFileNewerVersion)
        vn_logFatalError(QString::asprintf("%s %4d", kind, result));
    else
        result = CaseFileOk;
    // A test run opens a protected case only with its password, like any load.
    if (result >= 0 && m_window.checkCasePassword(passage, 1) == 0)
        result = CaseFileDeclined;
    if (vn_isSubTest(QStringLiteral("eue")) || vn_isIOTest(0x10180))
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
    finishLoad(result, batch);
    return result >= 0 ? 1 : 0;
}

int CaseLoad::loadProjectDB(const CasePassage&, const QString& path, int slot, int importMode,
                            HortelProjectInfoInfoCollection* infos, int flags)
{
    // The waits of the read turn the event loop: no page is built there for
    // the case on its way out or in (a blank work area is filled after).
    const vnMainWidgetFactory::BlankAreaHold hold(m_window.mainWidgetFactory());
    // Read before the shown page is taken. A test run reads on: it has no
    // user to keep waiting.
    if (!vn_isTestRun() && HortelProjectInfo(path).readStatus() == CaseFileOk && !readAhead(&m_window, path))
        return CaseFileDeclined;
    // A page of the work area may hold the case it shows (the logbook's
    // tables hold its database): none outlives the case the load replaces.
    // The page is built again for the case there is afterwards.
    const bool replacesOpenCase = importMode == 0 && ProjektIndex(slot) == ProjektIndex::activeIndex();
    const QString shown = replacesOpenCase ? GetFensterStack(1)->topDlgPath() : QString();
    if (!shown.isEmpty())
        GetFensterStack(1)->KillAll();
    const int result = readCaseFile(path, slot, importMode, infos, flags);
    if (!shown.isEmpty() && !GetFensterStack(1)->GetTop()) {
        if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory()) {
            if (!factory->openDialogByDlgPath(shown))
                factory->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"));
        }
    }
    return result;
}

int CaseLoad::readCaseFile(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                           int flags)
{
    int result = m_window.ladenDB(path, slot, importMode, infos, flags);
    if (result == CaseFileOtherMode && importMode == 1) {
        // The wage-tax reduction application and the income-tax forecast
        // open each other's files as cases, never as a takeover.
        const quint32 fileMode = HortelProjectInfo(path).getModiToLoadWith();
        const quint32 current = KVO::Project::getCurrentModi();
        if ((fileMode == PROGRAM_MODE::EST_VORSCHAU && current == PROGRAM_MODE::FREIBETRAG)
            || (fileMode == PROGRAM_MODE::FREIBETRAG && current == PROGRAM_MODE::EST_VORSCHAU))
            result = m_window.ladenDB(path, slot, 0, infos, flags);
    }
    if (result < 0 && result != CaseFileNewerVersion) {
        CasePassword::clearQueryState();
        return result;
    }
    if (importMode == 0) {
        AutoSave::cleanUpAutoSave();
        AutoSave::initAutoSave(CommandId::AutoSaveDue);
        // The planning mode reloads its parked copy (or a planning file) into
        // the open case: the case's file keeps its lock and its stamp, so that
        // no other program opens it meanwhile and the next save still sees
        // what another program wrote.
        const bool planning = m_window.isPlanspielModusActive();
        if (!planning) {
            LockFile::cleanUpLockFile();
            if (const Steuer* loaded = GetSteuerPtr(ProjektIndex(slot)))
                m_window.setFileStamp(loaded->fileStamp());
        }
        if ((flags & 0xe) == 0 && !planning) {
            AutoSave::autoSave(&m_window, -1);
            m_window.clearFlag(vnProjectMainWindow::RestoredCopy);
            // A sample case is never saved to its file (the save refuses
            // it), whether it comes from the samples' page or the recent
            // files: its file is not locked, so that another program
            // showing the same sample neither warns of it nor finds a lock
            // left in the installation's folder.
            if (vn_isSampleCase(ProjektIndex(slot)))
                m_window.clearFlag(vnProjectMainWindow::WriteProtected);
            else
                lockOpenedCaseFile(path);
        }
        if ((vn_getTestFlags() & CaseFileVersion::kOpenPreReleaseTestFlag) != 0
            && HortelProjectInfo(path).getErrorValue() == CaseFilePreRelease)
            kvoMessageHinweis(
                &m_window,
                KvoServices::MessageText(QStringLiteral("<p>Die Datei %1 wurde mit einer Vorabversion des Programms "
                                                        "gespeichert und wird nur zu Testzwecken geöffnet.</p>"))
                    .arg(QDir::toNativeSeparators(path)));
    }
    return result;
}

void CaseLoad::lockOpenedCaseFile(const QString& path)
{
    // The lock file is made lasting on a worker: that waits for the disk.
    std::unique_ptr<LockFile::Lock> lock;
    if (!LockFile::holds(path))
        runInBackground(&m_window, QStringLiteral("Fall öffnen"), QStringLiteral("Der Fall wird geöffnet …"),
                        [&lock, &path] { lock = LockFile::acquire(path); });
    if (lock || LockFile::holds(path)) {
        if (lock)
            LockFile::hold(path, std::move(lock));
        m_window.clearFlag(vnProjectMainWindow::WriteProtected);
        return;
    }
    // The case stays open to read and to save under another name.
    m_window.setFlag(vnProjectMainWindow::WriteProtected);
    if (!LockFile::isLocked(path))
        return;
    const LockFile::Holder holder = LockFile::holder(path);
    const auto shown = [](const QString& value) { return value.isEmpty() ? QStringLiteral("unbekannt") : value; };
    kvoMessageHinweis(&m_window,
                      KvoServices::MessageText(
                          QStringLiteral("<p>Die Datei %1 ist in einem anderen Programm geöffnet "
                                         "(Benutzer %2, Computer %3, Programm %4, Prozess %5).</p>"
                                         "<p>Sie wird schreibgeschützt geöffnet. Ihre Änderungen können Sie unter "
                                         "einem anderen Namen $TR(speichern).</p>"))
                          .arg(QDir::toNativeSeparators(path))
                          .arg(shown(holder.user))
                          .arg(shown(holder.computer))
                          .arg(shown(holder.program))
                          .arg(holder.processId > 0 ? QString::number(holder.processId) : shown(QString())));
}

void CaseLoad::refreshAfterProjectChange(int full)
{
    emit m_window.signal_rebuildNaviView();
    refreshProjectData(full);
}

void CaseLoad::refreshProjectData(int full)
{
    if (m_window.m_viewController)
        m_window.m_viewController->reset(true);
    vn_makeHomeDirCurrentDir();
    m_window.updateGui(40);
    if (!m_window.getFName().isEmpty())
        m_window.queueRegularBookingsAfterLoad();
    if (full && KVO::Project::isModiActive(PROGRAM_MODE::EUE | PROGRAM_MODE::FAHRTENBUCH))
        m_window.updateGui(128);
}

void CaseLoad::refreshRibbonAfterLoad(bool afterTakeover)
{
    if (afterTakeover) {
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
            factory->closeBackStage();
    }
    QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "updateToolbar", Qt::QueuedConnection);
    if (vnFhoMainWindow::toolbarShowsTabs()) {
        QMetaObject::invokeMethod(vnRibbonToolbarView::getInstance(), "showTab", Qt::QueuedConnection, Q_ARG(int, 1));
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
               || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)) {
        QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::DirectConnection);
    } else {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
    m_window.resetDefaultViewer(false);
}

int CaseLoad::launchFabuDueassi(QWidget* parent, int value, const QString& caseName)
{
    // Cancelled from the open logbook case's menu, the assistant leaves the
    // case as it was: its name, its logbook and the page shown.
    const bool caseWasOpen = value == 0 && m_window.isCaseOpen() && KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH);
    const QString openName = m_window.getFName();
    const QString shownPage = GetFensterStack(1)->topDlgPath();
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return kWizardFinished;
    // The takeover fills the logbook of a case of the logbook mode: an
    // earlier logbook opened in another mode enters it first.
    if (!KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)
        && !m_window.switchModeTo(*passage, PROGRAM_MODE::FAHRTENBUCH, 0)) {
        KvoServices::Message::message(parent, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral("Das Fahrtenbuch gehört nicht zu dieser Ausgabe des "
                                                                              "Programms; es wird nichts übernommen.")));
        return kWizardNotFinished;
    }
    GetGlobal()->SetImport(1);
    GetFensterStack(1)->KillAll();
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    std::unique_ptr<FabuDB> keptLogbook = logbook ? logbook->takeDatabase() : nullptr;
    QString name = caseName;
    const DatenTyp given = vnOptionsGlobal::getOptionData(QStringLiteral("DUEASSI_FALLNAME"), OptionSection::Private);
    if (given.getTyp() != 0 && !given.toQString().isEmpty())
        name = given.toQString();

    int result = 0;
    {
        FabuDueassiDialog wizard(parent, QStringLiteral("Datenübernahmeassistent Fahrtenbuch"));
        auto* data = dynamic_cast<FabuDueassiDialog_*>(vnDialogFactory::buildDatenBasePtr(&wizard, FabuDueassiDialog_::className()));
        if (data) {
            wizard.setDatenBase(data);
            data->setStart(value, name);
            wizard.setProgressVisible(true);
            if (name.isEmpty())
                wizard.appendPage(new FabuDueassiPage00);
            wizard.appendPage(new FabuDueassiPage01);
            wizard.appendPage(new FabuDueassiPage02);
            wizard.appendPage(new FabuDueassiPage03);
            result = wizard.showWizzard(kvoOverlayWizzardDialog::kShowState);
        }
        GetGlobal()->SetImport(0);
        if (result == kWizardFinished) {
            data->uebernahme(true);
            vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        } else if (!caseWasOpen && (result == kWizardEnded || result == kWizardEndedOtherwise)) {
            if (vnCommonApplication::commonMainWidget() == &m_window)
                PostQtWmCommand(m_window, CommandId::CloseCase, 0);
            vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::KeinFallAngelegt, OptionSection::Private);
        }
        if (data)
            data->release();
    }
    if (result != kWizardFinished && caseWasOpen) {
        if (logbook)
            logbook->restoreDatabase(std::move(keptLogbook));
        m_window.setFName(openName);
        if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory())
            factory->openDialogByDlgPath(shownPage.isEmpty() ? QStringLiteral("DEFAULTDLG") : shownPage);
        return result;
    }
    m_window.setFName(QString());
    if (result == kWizardFinished) {
        m_window.updateGui(4);
        refreshRibbonAfterLoad(true);
    } else {
        m_window.showBackStage();
    }
    return result;
}
