// Reopening a case, normally the last one: in its own program mode, after
// its password, or handed to the next year's program instead.
#include "core/data/datentyp.h"
#include "mainapp/fenumodi.h"

#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/nextyearprogram.h"

#include "core/case/casehandover.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/message/vnmessagebox.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Developer test flag: start from an empty case and the mode selection.
constexpr quint32 kFreshStartTestFlag = 4;

// "DUE_ERZWINGEN" holds only while the load runs.
class ForcedTakeoverDuringLoad
{
public:
    explicit ForcedTakeoverDuringLoad(bool forced) { set(forced); }
    ~ForcedTakeoverDuringLoad() { set(false); }
    ForcedTakeoverDuringLoad(const ForcedTakeoverDuringLoad&) = delete;
    ForcedTakeoverDuringLoad& operator=(const ForcedTakeoverDuringLoad&) = delete;

private:
    static void set(bool forced)
    {
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(forced ? 1 : 0), OptionKey::DueErzwingen,
                                                       OptionSection::Private);
    }
};

} // namespace

void ModeSelection::backToModeSelection(const CasePassage& passage)
{
    m_window.restartModeSelection(passage, true, false);
    if (vnCommonMainWindow* common = vnCommonApplication::commonMainWidget())
        QCoreApplication::postEvent(common, new vnUpdateGuiEvent(0));
    m_window.showBackStage();
}

int ModeSelection::reloadLastProject(const QString& path)
{
    // Without a last case there is nothing to reopen: the open case stays.
    if (path.isEmpty() && CaseHandOver::lastCase().isEmpty()) {
        kvoMessageHinweis(&m_window, QStringLiteral("Es gibt noch keinen zuletzt geöffneten Fall, der wieder geöffnet "
                                                    "werden könnte."),
                          false, QStringLiteral("Letzten Fall wieder öffnen"));
        return -1;
    }
    // The case on screen is already that file: nothing is reloaded, nothing
    // asked.
    const QString open = m_window.isCaseOpen() ? QFileInfo(m_window.getFName(0)).canonicalFilePath() : QString();
    if (!open.isEmpty() && QFileInfo(path.isEmpty() ? CaseHandOver::lastCase() : path).canonicalFilePath() == open) {
        m_window.tellAlreadyOpen(open);
        return 0;
    }
    // A save that did not happen (file dialog cancelled, write error) must
    // not let the reload discard the changes.
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return -1;
    if (vn_getTestFlags() & kFreshStartTestFlag) {
        GetFensterStack(1)->KillAll();
        vn_neuesProjekt(ProjektIndex::activeIndex());
        m_window.restartModeSelection(*passage, true, false);
    }
    if (m_window.m_viewController)
        m_window.m_viewController->setDefaultViewer(ViewerType(-1));

    const QString previous = CaseHandOver::lastCase();
    const QString file = path.isEmpty() ? previous : path;
    QString remembered = path.isEmpty() ? QString() : previous;

    if (NextYearProgram::openInNextYearProgramm(&m_window, file)) {
        m_window.setFName(QString());
        if (Steuer* open = GetSteuerPtr(ProjektIndex::activeIndex()))
            open->ClearSichernNoetig();
        m_window.handleModeSelection(*passage, PROGRAM_MODE::KEIN_MODUS, CommandId::CloseCase);
        if (vnCommonMainWindow* common = vnCommonApplication::commonMainWidget())
            common->setProperty("fromBackstage", QStringLiteral("1"));
        return 0;
    }

    const bool previousYearData = NextYearProgram::hasPreviousYearData(file);
    if (!askPasswordBeforeLoad(file, path)) {
        backToModeSelection(*passage);
        return 0;
    }
    if (vnOptionsGlobal::getOptionData(OptionKey::PasswortAbgefragt, OptionSection::Private).isEmptyValue())
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), OptionKey::TempPasswort,
                                                       OptionSection::Private);

    const PROGRAM_MODE loadMode = PROGRAM_MODE(CaseHandOver::header(file).getModiToLoadWithAbs());
    m_previousMode = loadMode;
    // The pages of the mode left (the profit mode's "Betriebsdaten") leave
    // with it.
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (factory && loadMode != KVO::Project::getCurrentModi())
        factory->killAll();
    const bool switched = m_window.switchModeTo(*passage, loadMode, 0);

    int loaded = 0;
    {
        const ForcedTakeoverDuringLoad forced(loadMode != PROGRAM_MODE::EUE && previousYearData);
        loaded = m_window.LoadProject(*passage, file, 0, false);
    }
    if (loaded == 0) {
        if (previous.isEmpty()) {
            backToModeSelection(*passage);
        } else if (!m_window.d->m_caseFromTakeover) {
            CaseHandOver::setLastCase(previous);
            remembered = previous;
        } else {
            remembered = QString();
        }
    } else {
        remembered = file;
    }
    m_window.updateLastProject(remembered);

    if (switched) {
        m_window.setCaseOpen(true);
        // The case loaded into the new mode shows that mode's navigation.
        emit m_window.signal_rebuildNaviView();
    }
    if (!remembered.isEmpty() && PROGRAM_MODE(CaseHandOver::header(remembered).getModiToLoadWithAbs()) == m_previousMode) {
        m_window.setFName(remembered);
        m_window.setMainCaption();
    } else if (remembered.isEmpty()) {
        m_window.setFName(QString());
        m_window.setMainCaption();
    }
    if (!vn_isAnyTest() && !file.isEmpty() && KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)
        && vnOptionsGlobal::getBoolOption(OptionKey::Lotse)
               != vnOptionsGlobal::getBoolOption(QStringLiteral("FallPilotAktiv"), OptionSection::FileProperties))
        m_window.toggleLotse(false);

    m_window.updateGui(6);
    return switched ? 1 : 0;
}
