// Opening a case from a command or a path.
#include "mainapp/fenuopen.h"

#include "core/data/datentyp.h"
#include "mainapp/casefilecheck.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuio.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"
#include "mandverw/mvdlg.h"
#include "mandverw/mvmsg.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the window's refresh after an open is about, by who handed the file.
const int kRefreshConnector = 0x800;
const int kRefreshClientManagement = 0x1000;
const int kRefreshOpened = 0x400;
const int kRefreshAfterLoad = 46;

// A file another program names is opened only when it is an existing case
// file at an absolute path.
bool isCaseFileToOpen(const QString& path)
{
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile()
           && HortelProjectInfo(path).readStatus() == CaseFileOk;
}

// The modes a loadFall check admits: the edition's, or in the edition
// "DU_ROZEZOZI" the income-tax return only.
unsigned long loadFallModes()
{
    if (!GetGlobal()->isNUVVersion() && vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI")))
        return PROGRAM_MODE::EST;
    return TemporaryModes::editionFileModes();
}

// A file of a newer program version is not opened by these commands: the
// user learns why, naming the file.
void refuseNewerVersion(vnFhoMainWindow& window, const QString& path)
{
    kvoMessageError(&window,
                    KvoServices::MessageText(CaseFileErrors::message(CaseFileNewerVersion)).withFileName(path));
}

} // namespace

int OpenCommands::fOpen(vnCommandEvt* evt, int noRecent)
{
    if (WorkInProgress::refused())
        return 1;
    if (m_window.checkPlanspielModus(false))
        return 1;
    m_window.toggleFormViewer();
    const vnProjectMainWindow::Popups popups = m_window.fOpenClosePopups(0, 0);

    QString path;
    if (!m_window.isPLHConnectedOrMVMode()) {
        path = m_window.getFName();
        if (!m_window.fOpenForm(path, 1) || !m_window.checkIfDifferentFile(path)) {
            m_window.finishOpenCommand(evt);
            m_window.showPopups(popups);
            return 1;
        }
    } else {
        if (!handedOverFile(path))
            return 0;
        if (path.isEmpty() || !m_window.checkIfDifferentFile(path)) {
            m_window.finishOpenCommand(evt);
            return 1;
        }
    }
    // The file is checked before anything is asked: one that cannot take the
    // open case's place (another mode's, damaged, of a newer version) leaves
    // the case and what was typed into it as they are.
    const int error = HortelProjectInfo(path).getErrorValue(0);
    if (error == CaseFileNewerVersion || !isLoadableFile(error)) {
        if (error == CaseFileNewerVersion)
            refuseNewerVersion(m_window, path);
        else
            m_window.showIoError(error, path);
        m_window.finishOpenCommand(evt);
        m_window.showPopups(popups);
        return 0;
    }
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage) {
        vn_makeHomeDirCurrentDir();
        m_window.finishOpenCommand(evt);
        return 1;
    }
    Verwaltung* stack = GetFensterStack(1);
    stack->KillAll();
    if (stack->GetTop())
        stack->KillAll();
    m_window.closeCloudFile();
    const QString previousName = m_window.getFName();
    m_window.setFName(path);
    int result = CaseFileOk;
    {
        const KvoServices::WaitCursor wait;
        result = m_window.loadProjectDB(*passage, path, ProjektIndex::activeIndex().slot(), 0, nullptr, 0);
        m_window.showIoError(result, path);
    }
    bool accepted = false;
    if (result >= 0) {
        accepted = m_window.checkCasePassword(*passage, 0) != 0;
        if (accepted)
            m_window.setCaseOpen(true);
        // A refused case was discarded: it is not a recent file.
        if (accepted && noRecent == 0)
            m_window.updateLastProject(path);
    } else {
        // The open case stays, and so does its name: a later save must not
        // write over the file that failed to load.
        m_window.setFName(previousName);
    }
    if (m_window.m_viewController)
        m_window.m_viewController->reset(true);
    vn_makeHomeDirCurrentDir();
    if (result != CaseFileOk)
        return 0;

    CaseLoad(m_window).refreshRibbonAfterLoad(false);
    m_window.updateGui(kRefreshAfterLoad);
    if (!m_window.getFName().isEmpty())
        m_window.queueRegularBookingsAfterLoad();
    m_window.showPopups(popups);
    m_window.updateGui(m_window.isPLHConnected() ? kRefreshConnector
                       : m_window.isMVMode()     ? kRefreshClientManagement
                                                 : kRefreshOpened);
    // The client management's case: its master data are compared next.
    if (!m_window.isPLHConnected() && m_window.isMVMode())
        vn_mvPostClientUpdate(&m_window);
    if (accepted && KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL))
        alignGuideWithCase();
    return 1;
}

bool OpenCommands::handedOverFile(QString& path)
{
    if (m_window.isPLHConnected()) {
        try {
            path = vnPlhImport::instance()->getFilename(false, false, 0);
        } catch (const vnPlhImport::vnPlhError& error) {
            KvoServices::Message::message(nullptr, QStringLiteral("Fehler"),
                                          KvoServices::MessageText(QStringLiteral("%1")).arg(error.text()));
            return false;
        }
    } else {
        path = vn_mvGetOpenFilePath();
    }
    if (path.isEmpty() || isCaseFileToOpen(path))
        return true;
    vn_logWarning(QStringLiteral("Übergebene Datei verworfen: %1").arg(path));
    kvoMessageError(&m_window,
                    KvoServices::MessageText(QStringLiteral("Die übergebene Datei %1 ist keine Falldatei und wird "
                                                            "nicht geöffnet."))
                        .arg(QDir::toNativeSeparators(path)),
                    false, QStringLiteral("Fehler"));
    return false;
}

void OpenCommands::alignGuideWithCase()
{
    const bool guideOn = vnOptionsGlobal::getBoolOption(OptionKey::Lotse);
    const bool caseGuideOn = vnOptionsGlobal::getBoolOption(QStringLiteral("FallPilotAktiv"), OptionSection::FileProperties);
    if (guideOn == caseGuideOn)
        return;
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("switchLotseOhneFrage"), OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("switchLotseFromFile"), OptionSection::Private);
    m_window.toggleLotse(false);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("switchLotseOhneFrage"), OptionSection::Private);
    // Cleared too, or a later switch by the user would ask as for a file.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("switchLotseFromFile"), OptionSection::Private);
}

bool OpenCommands::openProjectByPath(const QString& path)
{
    if (m_window.checkPlanspielModus(false))
        return false;
    if (m_window.isPLHConnectedOrMVMode()) {
        kvoMessageError(&m_window, QStringLiteral("Mandantenfälle können nur über die Plattform bearbeitet werden."),
                        false, QStringLiteral("Fehler"));
        return false;
    }
    const QString file = QDir::toNativeSeparators(path);
    if (file.isEmpty() || !QFileInfo(file).isFile() || !m_window.checkIfDifferentFile(file))
        return false;

    const HortelProjectInfo header(file);
    const quint32 fileMode = header.getModiToLoadWith();
    const bool offered = fileMode != 0 && KVO::Project::isModiAvailible(fileMode);
    int error = CaseFileOk;
    {
        TemporaryModes modes;
        if (offered)
            modes.set(KVO::Project::getAvailibleModi(), fileMode);
        error = header.getErrorValue(0);
    }
    if (error == CaseFilePreviousYear) {
        kvoMessageError(&m_window, previousYearFileText(file), false,
                        QStringLiteral("Fehler"));
        return false;
    }
    if (error == CaseFileNewerVersion) {
        refuseNewerVersion(m_window, file);
        return false;
    }
    if (!isLoadableFile(error)) {
        m_window.showIoError(error, file);
        return false;
    }
    if (!offered) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die Datei %1 gehört zu einem Programmteil, der in "
                                                                "Ihrer Ausgabe nicht enthalten ist."))
                            .arg(file),
                        false, QStringLiteral("Fehler"));
        return true;
    }
    startModeSelectionFor(file, header);
    return true;
}

bool OpenCommands::loadFall(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const HortelProjectInfo header(file);
    int error = CaseFileOk;
    {
        TemporaryModes modes;
        modes.set(loadFallModes(), header.getModiToLoadWith());
        error = header.getErrorValue(0);
    }
    if (!isLoadableFile(error)) {
        m_window.showIoError(error, file);
        return false;
    }
    startModeSelectionFor(file, header);
    return true;
}

void OpenCommands::startModeSelectionFor(const QString& path, const HortelProjectInfo& header)
{
    CaseHandOver::handOverRead(path, header);
    m_window.slotHandleModiSelection(PROGRAM_MODE(header.getModiToLoadWith()), CommandId::ReopenLastCase,
                                     QStringLiteral("NOTAVAILABLE"));
}

int OpenCommands::fOpenNormal(vnCommandEvt* evt, int value, ProjektIndex slot, int flag, const QString& text)
{
    if (m_window.checkPlanspielModus(false))
        return 1;
    m_window.toggleFormViewer();
    return m_window.vnSteuerMainWindow::fOpenNormal(evt, value, slot, flag, text);
}

void OpenCommands::postResetAfterCommand(vnCommandEvt* evt)
{
    const unsigned id = evt->id();
    // The restart leaves the case: a cancelled open or takeover leaves an
    // open case as it was.
    if (m_window.isCaseOpen())
        return;
    if (id == CommandId::OpenCaseFile || id == CommandId::TakeoverFromSelection || id == CommandId::BatchTakeover)
        PostQtWmCommand(m_window, CommandId::RestartModeSelection, 0);
}
