/*
 * Leads the user from a chosen program mode and start action to a window running in that mode. A
 * request passes the exit gate of the open case and a set of refusal tests; then the command is
 * either posted in the current mode or taken through numbered steps. These steps hand on to one
 * another through handelModiSelection and end in performSwitchStep, which enters the mode and then
 * gives the case its filters. They share the chosen and the previous mode, the two filters and the
 * reduction kind as members, so a step has to store its choice before it calls the next one. The
 * start of the program with ribbon or start page takes a shorter way that enters the mode first
 * and then decides between connector, start page and open case.
 */
#include "mainapp/fenumodi.h"
#include "mainapp/caseexitgate.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuguiupdate.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenutest/devcommandwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/casepassword.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/errors/vnerrorexception.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/programvariant.h"
#include "core/params/startcode.h"
#include "core/project/project.h"
#include "core/recent/recentprojectlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/util/vnkeyboard.h"
#include "imports/plh/vnplhimport.h"
#include "mainapp/casestartwizard.h"
#include "mainapp/vers.h"
#include "kvoservices/message/message.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const char* const source = "mainapp/fenumodi";
// The protocol's entry of a chosen program mode.
constexpr int kModeChosenAction = 1;

// Steps of a selection (the first argument of handelModiSelection).
enum SelectionStep : ulong { StartSelection = 0, ModeChosen = 1, ActionChosen = 2, PerformSwitch = 99 };

// Answers of the help-association connector.
enum ConnectorAction { ConnectorNewCase = 1, ConnectorOpen = 2, ConnectorTakeover = 3, ConnectorTakeoverChosen = 4 };

// The wizard at the start of a case finished.
const int wizardFinished = 16;
// The connector's error that ends the program.
const int connectorFatalError = 0x40;
// The kind of case information stored when a mode starts with a case.
const int caseStartInfo = 5;

bool hasToolbar()
{
    return vnFhoMainWindow::toolbarShowsTabs();
}

bool isRibbonOrStartCentre()
{
    return vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
           || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage);
}

// Uses the non-persistent update because the callers keep states of the running program here, such
// as the digest for the next load or the mark that the main window is being set up.
void setSessionOption(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(value, key, OptionSection::Private);
}

bool usesStartCentreWindow()
{
    return privateOption(OptionKey::UseStartcenter).toInt() != 0;
}

bool isOneOf(ulong value, std::initializer_list<ulong> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Clearing the lowest set bit leaves 0 only when a single bit was set: 0x4 & 0x3 is 0 and passes,
// 0x6 & 0x5 is 0x4 and fails. 0 would pass the bit test too, so it is ruled out first.
bool isSingleMode(unsigned long mode)
{
    return mode != 0 && (mode & (mode - 1)) == 0;
}

QWidget* mainWidget()
{
    return vnCommonApplication::commonMainWidget();
}

// The command is queued, not run, so a caller can post it and still finish the mode switch in the
// same call. Without a main widget the command is dropped.
void postToMainWidget(ulong id)
{
    if (QWidget* widget = mainWidget())
        PostQtWmCommand(*widget, unsigned(id));
}

// The member is looked up by name at run time, so it has to be a slot or invokable without
// arguments. A wrong name is no build error: Qt logs a warning and nothing happens.
void invokeOnMainWidget(const char* member)
{
    if (QWidget* widget = mainWidget())
        QMetaObject::invokeMethod(widget, member, Qt::QueuedConnection);
}

void setFromBackstage(const char* value)
{
    if (QWidget* widget = mainWidget())
        widget->setProperty("fromBackstage", QString::fromLatin1(value));
}

// The 1 has to go as an int, matching the parameter type of showTab, or the lookup by name fails.
// A null view is ignored, so callers can pass getInstance() unchecked.
void showTabQueued(QObject* view)
{
    if (view)
        QMetaObject::invokeMethod(view, "showTab", Qt::QueuedConnection, Q_ARG(int, 1));
}

// Queued so that the focus is set after the toolbar, tab and start page calls that the callers
// have queued before it; set at once, those could take it away again.
void focusCentralWidgetQueued()
{
    if (vnCommonMainWindow* window = vn_getCommonMainWindow()) {
        if (QWidget* central = window->centralWidget())
            QMetaObject::invokeMethod(central, "setFocus", Qt::QueuedConnection);
    }
}

// The main window does not repaint while the mode changes behind the
// start page; with the start centre as a window of its own it is hidden
// anyway.
class UpdateBlocker
{
public:
    // With the start centre as its own window the pointer stays null, and both constructor and
    // destructor then do nothing.
    explicit UpdateBlocker(QWidget* widget) : m_widget(usesStartCentreWindow() ? nullptr : widget)
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    // Updates are switched on whatever their state was before, so the end of a blocker ends the
    // blocking for the window even if another one were still alive.
    ~UpdateBlocker()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }
    // A copy would switch the updates on at the end of its own life, while the first blocker is
    // still meant to hold them off.
    UpdateBlocker(const UpdateBlocker&) = delete;
    UpdateBlocker& operator=(const UpdateBlocker&) = delete;

private:
    // A QPointer becomes null when the window is destroyed during the blocked stretch, in which
    // events are processed, so the destructor does not touch a dead widget.
    QPointer<QWidget> m_widget;
};

// The navigation mode (option "NaviMode") is 8.
bool isNaviMode8()
{
    return vnOptionsGlobal::getOption(OptionKey::NaviMode)
           && vnOptionsGlobal::isOptionData(DatenTyp(8), OptionKey::NaviMode);
}

} // namespace

// -1 stands for no filter, the same value the steps use when there is no case. The reduction kind
// is not reset here: the start of the program sets it to 0 and rememberCaseFilters reads it from
// the global state.
void ModeSelection::resetState()
{
    m_fromStart = false;
    m_mode = PROGRAM_MODE::KEIN_MODUS;
    m_previousMode = PROGRAM_MODE::KEIN_MODUS;
    m_show = false;
    m_mainFilter = -1;
    m_subFilter = -1;
}

// startUp decides what happens to the stored choice: -1 goes on with it, any other value resets it
// first. A call with level 0, cmd 1 and startUp 0 resets with m_show true, and the start step then
// goes on to the choice of a mode. The meaning of cmd depends on the level: a mode or command id
// for ModeChosen, an action for ActionChosen, and for PerformSwitch just zero or not.
int ModeSelection::handelModiSelection(const CasePassage& passage, ulong level, ulong cmd, int startUp,
                                       int MandantenModus_)
{
    // Every step, and the command a step posts, goes on with this passage.
    const HeldPassage::Hold hold = m_window.holdCasePassage(passage);
    // Here the level is not looked at; cmd only tells whether the selection is to be shown.
    if (isRibbonOrStartCentre() && startUp == 1)
        return startModeSelectionForRibbon(passage, cmd);
    if (startUp != -1)
        resetModeSelectionStep(passage, startUp != 0, cmd != 0, ProjektIndex::activeIndex());
    switch (level) {
    case StartSelection: return startSelectionStep(passage, MandantenModus_);
    case ModeChosen: return modeChosenStep(passage, cmd, startUp);
    case ActionChosen: return actionChosenStep(passage, cmd, startUp, MandantenModus_);
    case PerformSwitch: return performSwitchStep(passage, cmd);
    default: return 0;
    }
}

// Empties the choice, the file names and the viewer and starts a new project in the slot. The
// caption is set last, when the old file name is gone.
void ModeSelection::resetModeSelectionStep(const CasePassage&, bool fromStart, bool show, ProjektIndex slot)
{
    m_fromStart = fromStart;
    m_mode = PROGRAM_MODE::KEIN_MODUS;
    // Taken before the mode can change: a cancelled selection goes back to this one, as
    // performSwitchStep enters it for the value 0.
    m_previousMode = KVO::Project::getCurrentModi();
    m_show = show;
    m_mainFilter = -1;
    m_subFilter = -1;
    m_window.setFName(QString());
    // The earlier case a takeover started from names only the case taken
    // over, never the new one.
    m_window.setProjectDueFilename(QString());
    if (m_window.m_viewController) {
        m_window.m_viewController->deleteViewer(CentralViewer);
        m_window.m_viewController->reset(true);
    }
    vn_neuesProjekt(slot);
    m_window.fOpenClosePopups(0, 0);
    m_window.setMainCaption();
}

// Without a selection to show, the previous mode is entered again at once. Ribbon and start page
// have no mode dialog of their own here, so the step picks the mode itself and goes on as if the
// user had chosen it.
int ModeSelection::startSelectionStep(const CasePassage& passage, int fourth)
{
    if (!m_show)
        return handelModiSelection(passage, PerformSwitch, 0, -1, fourth);
    if (isRibbonOrStartCentre()) {
        const HortelParameter* parameters = vn_getConstHortelParameterPtr();
        // Program 3 takes FREIBETRAG in any case, program 17 only if the parameters name it as tax
        // mode. Program 17 without parameters therefore ends up with EST.
        const bool allowance = program_is() == 3
                               || (program_is() == 17 && parameters
                                   && parameters->getProgramModeFromTaxMode() == PROGRAM_MODE::FREIBETRAG);
        if (vnOptionsGlobal::isComponent(ComponentSwitch::Menu))
            m_window.buildMenu();
        return handelModiSelection(passage, ModeChosen, allowance ? PROGRAM_MODE::FREIBETRAG : PROGRAM_MODE::EST, -1, 0);
    }
    handelModiSelection(passage, ModeChosen, m_mode, -1, 0);
    return 0;
}

// The value is either a command id or a mode, so the two ids are tested before it is cast and
// stored. Without a connector's answer or the Ctrl key the step only stores the mode and returns
// 0; the switch then waits for an ActionChosen step.
int ModeSelection::modeChosenStep(const CasePassage& passage, ulong value, int startUp)
{
    m_window.setCaseOpen(true);
    if (value == CommandId::CancelSelection) {
        // Cancelling at the start of the program leaves no mode to go back to, so the program
        // quits; later on the value 0 brings back the previous mode.
        if (m_fromStart) {
            if (QWidget* widget = mainWidget())
                SendQtWmCommand(*widget, CommandId::Quit);
        } else {
            handelModiSelection(passage, PerformSwitch, 0, -1, 0);
        }
        return 0;
    }
    if (value == CommandId::ReopenLastCase) {
        m_window.reloadLastProject(QString());
        m_window.setMainCaption();
        return 0;
    }
    m_mode = PROGRAM_MODE(value);
    vnPlhImport* connector = vnPlhImport::instance();
    if (connector->isConnected() && value != PROGRAM_MODE::MODUS_AUS_DATEI) {
        exchangePlhPersData(1);
        emit m_window.signal_setMandantText(connector->getMandantInfo(0));
        // The connector may answer the question for the action in the user's place. Answer 2, for
        // example, becomes OpenCase, which the action step then posts. An answer other than 1, 2
        // or 3 leaves the choice open.
        switch (connector->getAction(m_mode)) {
        case ConnectorNewCase: return handelModiSelection(passage, ActionChosen, CommandId::NewCase, startUp, 0);
        case ConnectorOpen: return handelModiSelection(passage, ActionChosen, CommandId::OpenCase, -1, 0);
        case ConnectorTakeover: return handelModiSelection(passage, ActionChosen, CommandId::NewCaseOrTakeover, -1, 0);
        default: break;
        }
    }
    // With Ctrl held the mode is entered straight away, without an action; the 1 makes the switch
    // take m_mode.
    if (vn_queryKeyboardModifiers() & Qt::ControlModifier)
        return handelModiSelection(passage, PerformSwitch, 1, -1, 0);
    return 0;
}

// Most actions post their command first and switch the mode afterwards, so the queued command
// finds the new mode. Reopening works the other way round, since it loads the case within this
// call. An unknown action returns 0 and switches nothing.
int ModeSelection::actionChosenStep(const CasePassage& passage, ulong action, int startUp, int fourth)
{
    m_window.setCaseOpen(true);
    // From the start of the program, from an open start page or with the mode taken from a file,
    // some actions have a variant of their own: OpenCase is then posted as OpenCaseFile,
    // NewCaseOrTakeover as TakeoverFromSelection.
    const bool startVariant
        = m_fromStart || KVO::Project::isModiActive(PROGRAM_MODE::MODUS_AUS_DATEI) || isBackStageActive();
    auto start = [this, &passage] { return handelModiSelection(passage, PerformSwitch, 1, -1, 0); };
    auto postAndStart = [&start](ulong id) {
        postToMainWidget(id);
        return start();
    };
    switch (action) {
    case CommandId::CancelSelection:
        return handelModiSelection(passage, ModeChosen, CommandId::CancelSelection, startUp, fourth);
    case CommandId::StartMode: return start();
    case CommandId::CaseStartWizard: return runCaseStartWizard(passage);
    case CommandId::ImportCashBook:
    case CommandId::SampleCase:
    case CommandId::OpenCaseFile:
    case CommandId::TakeoverFromSelection:
    case CommandId::BatchTakeover: return postAndStart(action);
    case CommandId::NewCaseOrTakeover:
        return postAndStart(startVariant ? CommandId::TakeoverFromSelection : CommandId::NewCaseOrTakeover);
    case CommandId::OpenCase: return postAndStart(startVariant ? CommandId::OpenCaseFile : CommandId::OpenCase);
    case CommandId::ReopenLastCase:
        // The mode has to stand before the case is loaded into it, and the hand-over may be
        // cleared only after reopenHandedOverCase has read the file name from it.
        start();
        reopenHandedOverCase();
        CaseHandOver::clear();
        if (isRibbonOrStartCentre())
            m_window.updateGui(110);
        return 1;
    case CommandId::ImportFromOnlineProduct:
    case CommandId::ImportFromOtherProgram:
    case CommandId::NewCase: {
        // Comes before the switch, because the switch writes the remembered filters and reduction
        // kind into the case.
        prepareNewCase(action);
        const int result = start();
        // Done after the switch, which sets up the window and the mode; the origin is noted for a
        // plain new case only, not for the two imports.
        if (action == CommandId::NewCase) {
            storeCaseStartInfo();
            vn_noteCaseOrigin(ProjektIndex::activeIndex(), QStringLiteral("neu"));
        }
        return result;
    }
    default: return 0;
    }
}

// Lets the wizard start without filters and enters the mode only when it finishes. In a mode
// outside EST_MODUL or in the NUV version the condition fails before the wizard is shown, and the
// old values are put back just as after a cancelled one.
int ModeSelection::runCaseStartWizard(const CasePassage& passage)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    GlobalInst* global = GetGlobal();
    // The filters and the reduction kind come back unless the wizard finishes.
    const int mainFilter = steuer ? steuer->getMainFilter() : -1;
    const int subFilter = steuer ? steuer->getSubFilter() : -1;
    const int reductionKind = global->WelcherFreibetrag();
    if (steuer) {
        steuer->clearMainFilter();
        steuer->clearSubFilter();
    }
    global->SetWelcherFreibetrag(-1);
    if ((m_mode & PROGRAM_MODE::EST_MODUL) && !global->isNUVVersion()
        && startWizardStub(vnCommonApplication::appMainWidget(false), 0) == wizardFinished) {
        // Has to come before the switch: giveSavedFiltersToCase writes the members over the case,
        // and without this line the wizard's choice would be replaced by older values.
        rememberCaseFilters();
        return handelModiSelection(passage, PerformSwitch, 1, -1, 0);
    }
    if (steuer) {
        steuer->setMainFilter(mainFilter);
        steuer->setSubFilter(subFilter);
    }
    global->SetWelcherFreibetrag(reductionKind);
    return 0;
}

// The counterpart of giveSavedFiltersToCase: keeps what the case has now, so that it survives the
// mode switch in between. Without a case both filters are kept as -1.
void ModeSelection::rememberCaseFilters()
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    m_mainFilter = steuer ? steuer->getMainFilter() : -1;
    m_subFilter = steuer ? steuer->getSubFilter() : -1;
    m_reductionKind = GetGlobal()->WelcherFreibetrag();
}

void ModeSelection::prepareNewCase(ulong action)
{
    const bool incomeTax = (m_mode & PROGRAM_MODE::EST_MODUL) != 0;
    // Income tax in navigation mode 8 and modes outside EST_MODUL_FREIBETRAG keep their filters as
    // they are; for them only the case information is stored.
    if ((incomeTax && isNaviMode8()) || !(m_mode & PROGRAM_MODE::EST_MODUL_FREIBETRAG)) {
        storeCaseStartInfo();
        return;
    }
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        steuer->clearMainFilter();
        steuer->clearSubFilter();
    }
    // The FREIBETRAG mode starts with reduction kind 0, the other modes that get this far with -1.
    // The value is remembered right after, so the switch does not overwrite it with an older one.
    GetGlobal()->SetWelcherFreibetrag((m_mode & PROGRAM_MODE::FREIBETRAG) ? 0 : -1);
    rememberCaseFilters();
    // The property works once: it is taken back before its command is posted, so the next new case
    // does not fetch data again. When it is set, its command takes the place of an import command.
    const QVariant prefilled = m_window.property("newvast");
    if (prefilled.isValid() && prefilled.toBool()) {
        m_window.setProperty("newvast", false);
        PostQtWmCommand(m_window, CommandId::FetchPrefilledData);
    } else if (action == CommandId::ImportFromOnlineProduct || action == CommandId::ImportFromOtherProgram) {
        PostQtWmCommand(m_window, unsigned(action));
    }
    storeCaseStartInfo();
}

void ModeSelection::storeCaseStartInfo()
{
    vn_SaveFallInfo(QString(), caseStartInfo, nullptr, ProjektIndex::activeIndex());
}

// The case's protocol starts anew with the mode it was chosen in. Noting it
// is no change of the user's: a case that was unchanged stays so.
void ModeSelection::noteModeChosen()
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    Protokoll_* protocol = active.GetProtokoll();
    if (!protocol)
        return;
    Steuer* steuer = GetSteuerPtr(active);
    // Read before the protocol is touched, since clearing it and adding an entry can mark the case
    // as changed. Only a case that was unchanged gets the mark removed; unsaved input keeps it.
    const bool wasChanged = steuer->SichernNoetig() != 0;
    protocol->ClearAll();
    protocol->Add(kModeChosenAction, 0, QString());
    if (!wasChanged)
        steuer->ClearSichernNoetig();
}

// A value other than 0 enters the chosen mode, 0 the previous one. The order counts: the filters
// go to the case that is active once the mode stands, the display is refreshed with them in place,
// and the protocol entry is made under the new mode.
int ModeSelection::performSwitchStep(const CasePassage& passage, ulong value)
{
    const PROGRAM_MODE target = value != 0 ? m_mode : m_previousMode;
    enterMode(passage, target, 0);
    giveSavedFiltersToCase();
    applyPlhStartAction();
    m_window.updateGui(110);
    m_window.setMainCaption();
    noteModeChosen();
    emit m_window.signal_rebuildNaviView();
    return 0;
}

void ModeSelection::enterMode(const CasePassage& passage, PROGRAM_MODE mode, int flag)
{
    const PROGRAM_MODE previous = KVO::Project::getCurrentModi();
    GetGlobal()->SetRebuildGUI();
    // Without this a return to the mode in force would fail: switchModeTo refuses a mode equal to
    // the current one unless the window is in client-management mode. Cancelling a selection in
    // EST, for instance, enters EST again.
    KVO::Project::setCurrentModi(PROGRAM_MODE::KEIN_MODUS);
    if (!m_window.switchModeTo(passage, mode, flag)) {
        // The window stays in the mode it had; it never stays without one.
        KVO::Project::setCurrentModi(previous);
        vn_logWarning(QStringLiteral("Programmmodus 0x%1 nicht gestartet, es bleibt 0x%2")
                          .arg(ulong(mode), 0, 16)
                          .arg(ulong(previous), 0, 16));
    }
}

// Has to run after enterMode, because it asks for the active mode: with GEF_ONLY the reduction
// kind is left alone. The filters are written even when they are -1, so older ones do not stay in
// the case.
void ModeSelection::giveSavedFiltersToCase()
{
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        steuer->setMainFilter(m_mainFilter);
        steuer->setSubFilter(m_subFilter);
    }
    if (!KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY))
        GetGlobal()->SetWelcherFreibetrag(m_reductionKind);
}

// True only if a connected connector asks for a new case. Without a connection the option
// PlhStartStatus keeps its value; with one it becomes 1 for a new case and 0 otherwise.
bool ModeSelection::applyPlhStartAction()
{
    vnPlhImport* connector = vnPlhImport::instance();
    if (!connector->isConnected())
        return false;
    const bool newCase = connector->getPlhAction() == ConnectorNewCase;
    setPrivateOption(QStringLiteral("PlhStartStatus"), DatenTyp(newCase ? 1 : 0));
    if (newCase)
        exchangePlhPersData(2);
    emit m_window.signal_setMandantText(connector->getMandantInfo(0));
    return newCase;
}

// An error is shown and ends here, so the calling step goes on as after a successful exchange. The
// fatal code ends the program through a queued call, which lets the running step finish first.
void ModeSelection::exchangePlhPersData(int direction)
{
    try {
        vnPlhImport::instance()->UpdatePersData(0, direction);
    } catch (const vnErrorException& error) {
        vn_showConnectorError(error);
        if (error.errorCode() == connectorFatalError)
            QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
    }
}

// Enters the mode directly instead of going through the steps, then picks one of three ways: the
// connector's new case, the start page when there is no case yet, or the work area with the start
// page closed.
int ModeSelection::startModeSelectionForRibbon(const CasePassage& passage, ulong value)
{
    m_reductionKind = 0;
    resetModeSelectionStep(passage, true, value != 0, ProjektIndex::defaultIndex());
    const bool plhOrMv = m_window.isPLHConnectedOrMVMode();
    const bool markNoCase = !usesStartCentreWindow() && !plhOrMv;
    if (markNoCase)
        m_window.setCaseOpen(false);

    bool startModeTaken = false;
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    // A start code counts only without connector and client-management mode. A code that gives
    // mode 0 is passed over silently; a mode that is not offered brings a message, and the
    // previous mode is started instead.
    if (!plhOrMv && parameters && !parameters->getStartModus().isEmpty()) {
        unsigned long mode = vn_getProgrammmodeForStartcode(parameters->getStartModus());
        if (mode == PROGRAM_MODE::EST && vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI*")))
            mode = PROGRAM_MODE::EST_KORVENNA;
        if (mode != 0 && acceptsRequestedMode(PROGRAM_MODE(mode))) {
            // Stored as the previous mode because enterMode below is called with that member.
            m_previousMode = PROGRAM_MODE(mode);
            startModeTaken = true;
        }
    }

    enterMode(passage, m_previousMode, 1);
    // Marked on both sides of enterMode: the set-up of the window runs with the mark, and the
    // steps after it find it whatever the set-up did.
    if (markNoCase)
        m_window.setCaseOpen(false);
    giveSavedFiltersToCase();
    const bool connectorNewCase = applyPlhStartAction();
    m_window.updateGui(110);
    noteModeChosen();
    emit m_window.signal_rebuildNaviView();

    // A start code leads straight to a new case. The command is posted, so it runs only after this
    // start is through.
    if (startModeTaken) {
        storeCaseStartInfo();
        setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(0));
        PostQtWmCommand(m_window, CommandId::NewCase);
    }

    if (connectorNewCase)
        return continueConnectorStart(passage);
    if (noCaseYet()) {
        if (usesStartCentreWindow()) {
            m_window.showBackStageQueued();
        } else {
            m_window.showBackStage();
            if (QWidget* widget = mainWidget())
                QMetaObject::invokeMethod(widget, "backstageAction", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("Backstage.setFocus")));
        }
        return 0;
    }
    if (hasToolbar()) {
        showTabQueued(vnRibbonToolbarView::getInstance());
    } else {
        m_window.closeBackStage();
        showTabQueued(vnRibbonView::getInstance());
    }
    return 0;
}

// The connector started a new case: it may choose how to go on.
int ModeSelection::continueConnectorStart(const CasePassage& passage)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    const bool allowance = program_is() == 3
                           || (program_is() == 17 && parameters
                               && parameters->getProgramModeFromTaxMode() == PROGRAM_MODE::FREIBETRAG);
    const PROGRAM_MODE proposed = allowance ? PROGRAM_MODE::FREIBETRAG : m_previousMode;
    // The mark is used up here: with it the connector is not asked again, and the new case is
    // shown directly.
    if (m_window.property("PLH_CREATE_NEU_AFTER_DUE").toBool()) {
        m_window.setProperty("PLH_CREATE_NEU_AFTER_DUE", false);
    } else {
        // Answer 4 is treated like 3. Both become NewCaseOrTakeover, which the action step posts
        // as TakeoverFromSelection, because the reset at program start has set m_fromStart.
        int choice = vnPlhImport::instance()->getActionChoose(proposed);
        if (choice == ConnectorTakeoverChosen)
            choice = ConnectorTakeover;
        if (choice == ConnectorOpen || choice == ConnectorTakeover) {
            // The reset left the member without a mode, and the switch at the end of the action
            // step enters what is stored here.
            m_mode = proposed;
            return handelModiSelection(
                passage, ActionChosen, choice == ConnectorOpen ? CommandId::OpenCase : CommandId::NewCaseOrTakeover, -1, 0);
        }
    }
    m_window.setCaseOpen(true);
    m_window.updateGui(22);
    m_window.updateGui(150);
    m_window.refreshToolbarAndStartPage(1, "closeBackStage", source, __LINE__);
    if (!hasToolbar() && isRibbonOrStartCentre())
        showTabQueued(vnRibbonView::getInstance());
    if (m_window.m_viewController)
        m_window.m_viewController->setDefaultViewer(ViewerType(-1));
    m_window.rebuildNaviView();
    return 0;
}

// The refusals are tested before the gate, so the user is not asked about the open case for a
// request that is turned down anyway. Without a passage from the gate the selection ends and the
// mode stays.
void ModeSelection::slotHandleModiSelection(PROGRAM_MODE modi, ulong command)
{
    if (refusesStart(command))
        return;
    // The gate before anything of the open case goes, with its windows still
    // open on what was typed.
    CaseExitGate gate(m_window);
    const std::optional<CasePassage> passage = m_window.passCaseGate(gate);
    if (!passage) {
        dropHandedOverCase(command);
        // The case whose save failed is shown again.
        if (gate.saveFailed()) {
            setFromBackstage("1");
            QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::QueuedConnection);
        }
        return;
    }
    handleModeSelection(*passage, modi, command);
}

// True ends the request, though not always as a failure: reopening the file that is already on
// screen counts as done once the display is refreshed.
bool ModeSelection::refusesStart(ulong command)
{
    // Every new case, takeover and mode switch of the start centre and the
    // menus comes here: none under a running work.
    if (WorkInProgress::refused())
        return true;
    // The step closes the dialogs and lets queued events run; a selection
    // that arrives meanwhile would switch under the running one.
    if (m_inProgress) {
        vn_logWarning(QStringLiteral("Programmmodus-Auswahl (%1) verworfen: eine Auswahl läuft noch").arg(command));
        return true;
    }
    if (m_window.checkPlanspielModus(false))
        return true;
    // The case on screen is the file to reopen: nothing is left.
    if (command == CommandId::ReopenLastCase && !m_window.checkIfDifferentFile(CaseHandOver::file())) {
        refreshForOpenCase();
        return true;
    }
    return false;
}

void ModeSelection::handleModeSelection(const CasePassage& passage, PROGRAM_MODE modi, ulong command)
{
    // Tested again because the gate lies between the first test and this one, and work or another
    // selection may have begun meanwhile.
    if (refusesStart(command))
        return;
    // Set only after refusesStart, which would otherwise turn down its own selection. The rollback
    // restores the flag on each way out, also on the early return after a refused password.
    const QScopedValueRollback<bool> inProgress(m_inProgress, true);
    // Every step of the selection, and the command it posts, goes on with
    // this passage.
    const HeldPassage::Hold hold = m_window.holdCasePassage(passage);
    // An answer given for an earlier file must not count for the one chosen now.
    setSessionOption(OptionKey::PasswortAbgefragt, DatenTyp(0));
    setFromBackstage("0");
    if (isOneOf(command, {CommandId::NewCase, CommandId::ReopenLastCase, CommandId::NewCaseOrTakeover,
                          CommandId::TakeoverFromSelection, CommandId::BatchTakeover, CommandId::SampleCase,
                          CommandId::ImportFromOtherProgram, CommandId::ImportFromOnlineProduct}))
        m_window.toggleFormViewer();
    if (isOneOf(command,
                {CommandId::NewCase, CommandId::NewCaseOrTakeover, CommandId::TakeoverFromSelection,
                 CommandId::BatchTakeover, CommandId::SampleCase, CommandId::CloseCase,
                 CommandId::ImportFromOtherProgram, CommandId::ImportFromOnlineProduct, CommandId::ReopenLastCase}))
        m_window.closeCloudFile();
    // The commands in this list turn the "0" set above into "1"; TakeoverFromSelection and
    // BatchTakeover are not among them and keep "0".
    if (isOneOf(command,
                {CommandId::NewCase, CommandId::ReopenLastCase, CommandId::NewCaseOrTakeover, CommandId::SampleCase,
                 CommandId::ImportFromOtherProgram, CommandId::ImportFromOnlineProduct}))
        setFromBackstage("1");
    if (command == CommandId::SampleCase) {
        if (QWidget* widget = mainWidget())
            widget->setProperty("musterfallFromBackstage", true);
    }
    // Mode 0 means the one in force. NewCase with mode 0 while EST runs therefore resets the Lotse
    // option, while in EUE it does not; ImportFromOnlineProduct resets it in any mode.
    const PROGRAM_MODE caseMode = modi != 0 ? modi : KVO::Project::getCurrentModi();
    if (command == CommandId::ImportFromOnlineProduct
        || ((command == CommandId::NewCase || command == CommandId::ImportFromOtherProgram)
            && (caseMode == PROGRAM_MODE::EST || caseMode == PROGRAM_MODE::EST_KORVENNA)))
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::Lotse);
    // Asked before the mode changes, so a refused password leaves the mode in force. The hand-over
    // is then dropped only for ReopenLastCase.
    if (isOneOf(command, {CommandId::ReopenLastCase, CommandId::NewCaseOrTakeover, CommandId::TakeoverFromSelection})) {
        if (!askHandedOverCasePassword()) {
            dropHandedOverCase(command);
            return;
        }
        if (command == CommandId::TakeoverFromSelection)
            setPrivateOption(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(1));
    }

    // With a connected connector in the NUV version even the current mode goes through the full
    // steps. Command 0 starts nothing on either way.
    const bool connectorDecides = GetGlobal()->isNUVVersion() && vnPlhImport::instance()->isConnected();
    if (!connectorDecides && (modi == 0 || modi == KVO::Project::getCurrentModi()))
        startActionInSameMode(passage, command);
    else if (command != 0)
        startActionInMode(passage, modi, command);
}

void ModeSelection::refreshForOpenCase()
{
    invokeOnMainWidget("updateToolbar");
    if (hasToolbar()) {
        showTabQueued(vnRibbonToolbarView::getInstance());
        m_window.buildMenu();
        m_window.activateWindow();
    } else if (isRibbonOrStartCentre()) {
        QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::QueuedConnection);
    } else {
        kvo_logAssert("mainapp/fenu", __LINE__, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
}

void ModeSelection::dropHandedOverCase(ulong command)
{
    // The case handed over to be opened stays closed: nothing is to take it
    // up later (a takeover reads a hand-over as its source).
    if (command == CommandId::ReopenLastCase)
        CaseHandOver::clear();
}

bool ModeSelection::askHandedOverCasePassword()
{
    return askPasswordBeforeLoad(CaseHandOver::file(),
                                 QString());
}

// True means that loading may go on, which also holds for an empty path, a missing file and a case
// without protection. For a protected case the digest is placed in the session options before the
// dialog runs; it stays there for the load if the answer is accepted and is emptied if not.
bool ModeSelection::askPasswordBeforeLoad(const QString& file, const QString& prompt)
{
    setSessionOption(OptionKey::TempPasswort, DatenTyp(QString()));
    setSessionOption(OptionKey::PasswortAbgefragt, DatenTyp(0));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return true;
    const QString path = QFileInfo(file).absoluteFilePath();
    const QMap<QString, DatenTyp> properties = CaseHandOver::header(path).getXmlInfo();
    if (properties.value(CasePassword::kProtectionProperty).toQString() != CasePassword::kProtectionOn)
        return true;
    // Only the digest the file keeps is held for the load, never a password.
    setSessionOption(OptionKey::TempPasswort, properties.value(CasePassword::kDigestProperty));
    const int answer = askPassword(&m_window, prompt);
    if (answer == PasswordAccepted || answer == PasswordNotNeeded) {
        setSessionOption(OptionKey::PasswortAbgefragt, DatenTyp(1));
        return true;
    }
    setSessionOption(OptionKey::TempPasswort, DatenTyp(QString()));
    // closeCloudFile takes no path, so the window gets the file's name for this one call and loses
    // it right after; otherwise it would carry the name of a case that was not opened.
    if (vnTolmCloudUtils::isTolmCloudFall(path)) {
        m_window.setFName(path);
        m_window.closeCloudFile();
        m_window.setFName(QString());
    }
    return false;
}

void ModeSelection::startActionInMode(const CasePassage& passage, PROGRAM_MODE modi, ulong command)
{
    const UpdateBlocker blocker(&m_window);
    // The pages go with the case and the mode they were built for; none is
    // built for them again on the way.
    const vnMainWidgetFactory::BlankAreaHold hold(m_window.mainWidgetFactory());
    GetFensterStack(1)->KillAll();
    // Lets pending events of the closed dialogs run before the mode changes under them. The main
    // window can go away meanwhile, which is why it is looked up afresh in the next line.
    QCoreApplication::processEvents();
    if (!qobject_cast<vnFhoMainWindow*>(mainWidget()))
        return;
    if (!acceptsRequestedMode(modi))
        return;
    // Stored here because both calls below pass -1 and so go on with the stored choice instead of
    // resetting it; the action step reads the mode from this member.
    m_mode = modi;
    if (command == CommandId::ModeOnly)
        handelModiSelection(passage, ModeChosen, modi, -1, 0);
    else
        handelModiSelection(passage, ActionChosen, command, -1, 0);
    if (command == CommandId::NewCase)
        leaveOtherModesPage();
    // A takeover into EST is still waiting as a posted command, so the start page, toolbar and
    // focus are left as they are.
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST)
        && (command == CommandId::NewCaseOrTakeover || command == CommandId::TakeoverFromSelection))
        return;
    invokeOnMainWidget("updateToolbar");
    if (hasToolbar())
        showTabQueued(vnRibbonToolbarView::getInstance());
    else if (isRibbonOrStartCentre())
        QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::QueuedConnection);
    else
        kvo_logAssert(source, __LINE__, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    focusCentralWidgetQueued();
    if (m_window.m_viewController)
        m_window.m_viewController->setDefaultViewer(ViewerType(-1));
}

void ModeSelection::leaveOtherModesPage()
{
    // A page of the mode left behind (built for its case and in its terms)
    // stays in the work area otherwise: the new case opens on the mode's own
    // first page instead. Without a page the start page's close opens it.
    if (GetFensterStack(1)->topDlgPath().isEmpty())
        return;
    if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory())
        factory->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"));
}

// Needs no mode switch: the dialogs are closed and the command is left to the main window. The
// blocker ends with this method, so updates are on again when the posted command runs.
void ModeSelection::startActionInSameMode(const CasePassage& passage, ulong command)
{
    if (command == 0)
        return;
    const UpdateBlocker blocker(&m_window);
    GetFensterStack(1)->KillAll();
    // The command runs after this one: the passage goes with it, and with
    // it alone.
    m_window.handCasePassageTo(unsigned(command), passage);
    postToMainWidget(command);
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST)
        && (command == CommandId::NewCaseOrTakeover || command == CommandId::TakeoverFromSelection))
        return;
    invokeOnMainWidget("updateToolbar");
    // These two modes end here, with the toolbar refreshed but without a change of tab or focus.
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE) || KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH))
        return;
    if (hasToolbar()) {
        showTabQueued(vnRibbonToolbarView::getInstance());
    } else if (isRibbonOrStartCentre()) {
        // The start page is closed from here only when a connector is connected; otherwise this
        // method leaves it open.
        if (vnPlhImport::instance()->isConnected())
            QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::QueuedConnection);
    } else {
        kvo_logAssert(source, __LINE__, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
    focusCentralWidgetQueued();
}

// The handed-over file goes first, then the newest entry of the recent list. If both are empty the
// user gets a message and the mode just entered stays without a loaded case.
void ModeSelection::reopenHandedOverCase()
{
    QString file = CaseHandOver::file();
    if (file.isEmpty())
        file = RecentProjectList::path(1);
    if (file.isEmpty()) {
        kvoMessageHinweis(&m_window,
                          QStringLiteral("Es gibt keinen übergebenen oder zuletzt geöffneten Fall, der sich öffnen ließe."),
                          false, QStringLiteral("Fall öffnen"));
        return;
    }
    // The handler is called directly and not posted, so it has taken the file name before the
    // caller clears the hand-over.
    vnCommandEvt evt(&m_window, CommandId::ReopenLastCase);
    evt.setStringValue(file);
    m_window.MenuLastProject(&evt);
}

// A combination such as 0x6 is refused even if both of its modes are offered, and so is 0. A
// refusal also clears the hand-over, so a file meant for the refused mode is not taken up by a
// later action.
bool ModeSelection::acceptsRequestedMode(PROGRAM_MODE mode)
{
    // A mode from a command, a link, a file or the start parameters: only a
    // single mode that the edition offers is started.
    if (isSingleMode(mode) && KVO::Project::isModiAvailible(mode))
        return true;
    CaseHandOver::clear();
    vn_logWarning(QStringLiteral("Programmmodus 0x%1 wird nicht angeboten").arg(ulong(mode), 0, 16));
    KvoServices::Message::message(&m_window, QStringLiteral("Hinweis"),
                                  QStringLiteral("Dieser Programmteil ist in Ihrer Ausgabe nicht enthalten."));
    return false;
}

// Returns false before the old mode is touched, so the caller only has to put the mode value back.
// After the tests there is no way back: the old mode is cleaned up and the new one built in its
// place.
bool ModeSelection::switchModeTo(const CasePassage&, PROGRAM_MODE mode, int flag)
{
    m_window.initModuleLibraries();
    // A mode is one bit that the edition offers and has a set-up of its own;
    // the current mode is entered again only in client-management mode.
    if (!isSingleMode(mode) || (mode == KVO::Project::getCurrentModi() && !m_window.isMVMode())
        || !KVO::Project::isModiAvailible(mode) || !hasModeSetUp(mode))
        return false;
    // Announced before the clean-up, while the window still holds what belongs to the old mode.
    emit m_window.modeAboutToChanged(mode);
    m_window.setProjectDueFilename(QString());
    m_window.cleanUpStage(2, flag != 0);
    // setUpProgramMode takes no argument, so the mode has to be stored in the global state before
    // it is called.
    GetGlobal()->setRestartModi(mode);
    setUpProgramMode();
    // Brackets init() so that code running within it can tell the set-up from normal work. The
    // mark has to be taken back right after, or the window would count as being set up for the
    // rest of the run.
    setSessionOption(OptionKey::MainWindowInitInProgress, DatenTyp(1));
    m_window.init();
    setSessionOption(OptionKey::MainWindowInitInProgress, DatenTyp(0));
    m_window.cleanUpStage(1, false);
    // The menu bar offers the new mode's entries (it is rebuilt only when the
    // mode differs from the one it was built for).
    m_window.buildMenu();
    DevCommandWindow::destroyInstance();
    // Asks the project for the mode, so it has to come after the set-up that put the new mode in
    // force.
    setUpHelpFiles(KVO::Project::getCurrentModi());
    return true;
}

bool ModeSelection::isBackStageActive() const
{
    return vn_isBackStageActive();
}
