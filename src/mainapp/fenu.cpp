// The main window's own part: its construction, the forwarders of the
// operations the system names to their areas, and the glue that is the
// window's alone (caption, start page, connector state).
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"

#include "base/log/vnlog.h"
#include "core/errors/vnerrorexception.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/style/vnstyle.h"
#include "imports/plh/vnplhimport.h"
#include "imports/tree/vnimporttree.h"
#include "mainapp/casefilenames.h"
#include "mainapp/fenubackstage.h"
#include "mainapp/fenucmd.h"
#include "mainapp/fenuguiupdate.h"
#include "mainapp/fenuinit.h"
#include "mainapp/fenuio.h"
#include "mainapp/fenuiopassword.h"
#include "mainapp/fenuiorecent.h"
#include "mainapp/fenuopen.h"
#include "mainapp/fenustartpage.h"
#include "mainapp/fenuwindowmessages.h"
#include "mainapp/menu/toolbar_menu.h"
#include "mainapp/opendialog/opendialog.h"
#include "mainapp/viewcontroller.h"
#include "services/finance/overview/bankingoverview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QShortcut>

namespace {

// The slots that links in the program's own pages may call.
const vnLinkSlotRegistration linkSlots{"backstageAction", "specialAction", "tolmcloudAction"};

} // namespace

vnFhoMainWindow::vnFhoMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnSteuerMainWindow(parent, flags), d(std::make_unique<vnFhoMainWindowPrivate>(*this))
{
    setObjectName(QStringLiteral("vnFhoMainWindow"));
    setMainNaviView(nullptr);
    vnCommonApplication::setMainWidget(this);
    connect(this, &vnFhoMainWindow::signal_rebuildNaviView, this, &vnCommonMainWindow::rebuildNaviView);

    m_viewController = new ViewController(this);
    resetModeSelectionState();
    if (vn_isAnyTest())
        init();
    else
        vn_refreshStyle();

    if (isPLHMode()) {
        try {
            vnPlhImport::instance()->bind();
        } catch (const vnErrorException& error) {
            vn_showConnectorError(error);
        }
    }

    // Developer variable lists: only in a developer test mode.
    if (vn_isAnyTest()) {
        auto* steuerberechnung = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")), this);
        steuerberechnung->setContext(Qt::ApplicationShortcut);
        connect(steuerberechnung, &QShortcut::activated, this, &vnFhoMainWindow::showSteuerberechnungVarListDlg);
        auto* steuerPtr = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+P")), this);
        steuerPtr->setContext(Qt::ApplicationShortcut);
        connect(steuerPtr, &QShortcut::activated, this, &vnFhoMainWindow::showGetSteuerPtrVarListDlg);
    }
    notAvailable("vnFhoMainWindow/NewsManager");
    notAvailable("vnFhoMainWindow/AbgabePreviewbuttonServices");
}

vnFhoMainWindow::~vnFhoMainWindow()
{
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor"));
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor1"));
    deleteImportTree();
    if (isPLHConnected() && plhExitSignalWanted(FenuIni::getDefaultIniPath(QStringLiteral("patch"))))
        notAvailable("signal_PLH_TAXPROGRAM_EXIT");
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor2"));
    cleanUpStage(0, false);
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor3"));
    destroyViewController();
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor4"));
    notAvailable("~vnFhoMainWindow/vn_getWordApplication");
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor5"));
    notAvailable("~vnFhoMainWindow/GlobalNewsManager");
}

bool vnFhoMainWindow::plhExitSignalWanted(const QString& patchIni)
{
    const FenuIni patch(QStringLiteral("KVO-Patch"), patchIni, QSettings::IniFormat);
    return !patch.getString(QStringLiteral("DoPatch")).contains(QLatin1String("PLH"));
}

void vnFhoMainWindow::deleteImportTree()
{
    delete d->importTree;
    d->importTree = nullptr;
}

void vnFhoMainWindow::destroyViewController()
{
    notAvailable("destroyViewController/vnVideoData");
    delete m_viewController;
    m_viewController = nullptr;
}

QString vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE mode, const bool& inSaveDir)
{
    GlobalInst* global = GetGlobal();
    return sampleCaseFileName(mode, inSaveDir ? global->getSaveDir() : global->GethomeDir(), global->isNUVVersion());
}

bool vnFhoMainWindow::fileExists(PROGRAM_MODE mode, const bool& inSaveDir) const
{
    const QString path = musterFallDateiname(mode, inSaveDir);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Program modes and links to other programs.

bool vnFhoMainWindow::isPLHMode() const
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isPLHMode() != 0;
}

bool vnFhoMainWindow::isMVMode() const
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isMVMode() != 0;
}

bool vnFhoMainWindow::isPLHConnected() const
{
    return vnPlhImport::instance()->isConnected();
}

bool vnFhoMainWindow::isPLHConnectedOrMVMode() const
{
    return isPLHConnected() || isMVMode();
}

QString vnFhoMainWindow::getMandantText() const
{
    if (isMVMode() && !isPLHMode()) {
        // The client block of client management: the text stays empty.
        notAvailable("mandantText");
        return QString();
    }
    return isPLHConnected() ? vnPlhImport::instance()->getMandantInfo(0) : QString();
}

QString vnFhoMainWindow::mandantText() const
{
    return getMandantText();
}

int vnFhoMainWindow::isPlanspielModusActive() const
{
    return d->planningMode.isActive() ? 1 : 0;
}

bool vnFhoMainWindow::isPlanspielModus() const
{
    return d->planningMode.isActive();
}

bool vnFhoMainWindow::checkPlanspielModus(bool silent)
{
    return d->planningMode.check(silent);
}

// Caption, start page and toolbar.

void vnFhoMainWindow::setMainCaption()
{
    QString caption;
    const QString fileName = getFName(0);
    if (!fileName.isEmpty())
        caption = QFileInfo(fileName).completeBaseName() + QStringLiteral(" - ");
    QString programName = GetGlobal()->getProgrammname();
    if (programName.isEmpty())
        programName = QGuiApplication::applicationDisplayName();
    if (isFramelessWindow()) {
        setTitleBarProgramName(QStringLiteral("<strong>%1</strong>").arg(programName.toHtmlEscaped()));
        setTitleBarText(caption.toHtmlEscaped());
    }
    // The window system appends the display name to every title that does
    // not end with it; as the program name it ends the title once.
    if (QGuiApplication::applicationDisplayName() != programName)
        QGuiApplication::setApplicationDisplayName(programName);
    setWindowTitle(caption + programName);
}

void vnFhoMainWindow::showBackStage()
{
    StartPageDisplay(*this).show();
}

void vnFhoMainWindow::showBackStageQueued()
{
    QMetaObject::invokeMethod(this, "showBackStage", Qt::QueuedConnection);
}

void vnFhoMainWindow::closeBackStage(QString otherDlgPath)
{
    StartPageDisplay(*this).close(otherDlgPath);
}

void vnFhoMainWindow::jumpToBackstageOpenNew()
{
    StartPageDisplay(*this).jumpToOpenNew();
}

void vnFhoMainWindow::refreshStartPage(int tab, const char* startPageOperation, const char* source, int line)
{
    updateGui(22);
    refreshToolbarAndStartPage(tab, startPageOperation, source, line);
}

void vnFhoMainWindow::refreshToolbarAndStartPage(int tab, const char* startPageOperation, const char* source, int line)
{
    if (QObject* mainWidget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(mainWidget, "updateToolbar", Qt::QueuedConnection);
    showTabOrStartPage(tab, startPageOperation, source, line);
}

void vnFhoMainWindow::showTabOrStartPage(int tab, const char* startPageOperation, const char* source, int line)
{
    if (toolbarShowsTabs()) {
        QMetaObject::invokeMethod(vnRibbonToolbarView::getInstance(), "showTab", Qt::QueuedConnection,
                                  Q_ARG(int, tab));
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
               || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)) {
        QMetaObject::invokeMethod(this, startPageOperation);
    } else {
        kvo_logAssert(source, line, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
}

// Toolbar and banner bar (menu/toolbar_menu.cpp).

void vnFhoMainWindow::initToolbar(ulong flags, ViewerType vt)
{
    ToolbarMenu(*this).initToolbar(flags, vt);
}

void vnFhoMainWindow::buildToolbar(ulong flags, ViewerType vt)
{
    ToolbarMenu(*this).buildToolbar(flags, vt);
}

void vnFhoMainWindow::makeToolbar(ulong flags, ViewerType vt)
{
    vnSteuerMainWindow::makeToolbar(flags, vt);
}

bool vnFhoMainWindow::toolbarShowsTabs()
{
    return vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)
           && vnRibbonToolbarView::getInstance();
}

void vnFhoMainWindow::updateToolbar()
{
    ToolbarMenu(*this).updateToolbar();
}

void vnFhoMainWindow::makeToolbarByModi(int)
{
    setUpToolbar(m_viewController ? m_viewController->currentViewerType() : CentralViewer);
}

void vnFhoMainWindow::specialAction(const QString& name)
{
    vnSteuerMainWindow::specialAction(name);
    notAvailable("specialAction");
}

// Viewers and form pages (viewcontroller.cpp).

void vnFhoMainWindow::showViewerSeiten(declSlist<Identifikator>* idList, int viewertype, int p_cmdId)
{
    ::showViewerSeiten(m_viewController, idList, viewertype, p_cmdId);
}

void vnFhoMainWindow::showViewerSeite(Identifikator* id, int viewertype, int p_cmdId)
{
    auto* list = new declSlist<Identifikator>;
    list->append(id);
    showViewerSeiten(list, viewertype, p_cmdId);
}

void vnFhoMainWindow::showViewerSeite(Identifikator id, int viewertype, int p_cmdId)
{
    showViewerSeite(new Identifikator(id), viewertype, p_cmdId);
}

void vnFhoMainWindow::showViewerSeite(QString path, int viewertype, int p_cmdId)
{
    showViewerSeite(new Identifikator(path), viewertype, p_cmdId);
}

void vnFhoMainWindow::showAnlage(int anlId)
{
    showViewerSeite(new Identifikator(anlId, 0, 3, 1, 0, 0), FormViewer, 0);
}

void vnFhoMainWindow::updateSteuerData()
{
    ::updateSteuerData(m_viewController);
}

void vnFhoMainWindow::selectDefaultViewer(const bool& value)
{
    if (m_viewController)
        m_viewController->selectDefaultViewer(true, value);
}

bool vnFhoMainWindow::toggleFormViewer()
{
    return ::toggleFormViewer(m_viewController);
}

int vnFhoMainWindow::resetDefaultViewer(bool select)
{
    return ::resetDefaultViewer(m_viewController, select);
}

// Life cycle (fenuinit.cpp).

void vnFhoMainWindow::init()
{
    WindowLifeCycle(*this).init();
}

void vnFhoMainWindow::createMainNaviView()
{
    WindowLifeCycle(*this).createMainNaviView();
}

void vnFhoMainWindow::cleanUpStage(int stage, bool keep)
{
    WindowLifeCycle(*this).cleanUpStage(stage, keep);
}

void vnFhoMainWindow::restartModeSelection(bool value, bool keep)
{
    WindowLifeCycle(*this).restartModeSelection(value, keep);
}

int vnFhoMainWindow::prepareQuitWithoutInteraction()
{
    return WindowLifeCycle(*this).prepareQuitWithoutInteraction();
}

void vnFhoMainWindow::refreshAfterRebuild()
{
    WindowLifeCycle(*this).refreshAfterRebuild();
}

void vnFhoMainWindow::doAfterShowMainWindow()
{
    WindowLifeCycle(*this).doAfterShowMainWindow();
}

void vnFhoMainWindow::resetCaseState(bool first, bool second)
{
    restartModeSelection(first, second);
    resetFlags();
    setProjectDueFilename(QString());
}

// Program modes (fenumodi.cpp, fenulastproject.cpp).

void vnFhoMainWindow::resetModeSelectionState()
{
    d->modeSelection.resetState();
}

int vnFhoMainWindow::handelModiSelection(ulong level, ulong cmd, int startUp, int MandantenModus_)
{
    return d->modeSelection.handelModiSelection(level, cmd, startUp, MandantenModus_);
}

void vnFhoMainWindow::slotHandleModiSelection(PROGRAM_MODE modi, ulong command, QString)
{
    d->modeSelection.slotHandleModiSelection(modi, command);
}

bool vnFhoMainWindow::switchModeTo(PROGRAM_MODE mode, int flag)
{
    return d->modeSelection.switchModeTo(mode, flag);
}

int vnFhoMainWindow::reloadLastProject(const QString& path)
{
    return d->modeSelection.reloadLastProject(path);
}

void vnFhoMainWindow::reopenHandedOverCase()
{
    d->modeSelection.reopenHandedOverCase();
}

// Commands (fenucmd.cpp, fenucmd2.cpp).

int vnFhoMainWindow::command(vnCommandEvt* evt)
{
    return CommandRouting(*this).command(evt);
}

int vnFhoMainWindow::commandFirst(vnCommandEvt* evt)
{
    return CommandRouting(*this).commandFirst(evt);
}

// Case files: load (fenuio.cpp), password (fenuiopassword.cpp), save
// (fenuiosave.cpp) and the recent-project list (fenuiorecent.cpp).

int vnFhoMainWindow::LoadProject(const QString& path, int, bool batch)
{
    return CaseLoad(*this).loadProject(path, batch);
}

int vnFhoMainWindow::loadProjectDB(const QString& path, int slot, int importMode,
                                   HortelProjectInfoInfoCollection* infos, int flags)
{
    return CaseLoad(*this).loadProjectDB(path, slot, importMode, infos, flags);
}

bool vnFhoMainWindow::loadFall(QString fallpfad)
{
    return OpenCommands(*this).loadFall(fallpfad);
}

int vnFhoMainWindow::fOpen(vnCommandEvt* evt, int, ProjektIndex, int noRecent, const QString&)
{
    return OpenCommands(*this).fOpen(evt, noRecent);
}

bool vnFhoMainWindow::openProjectByPath(const QString& path)
{
    return OpenCommands(*this).openProjectByPath(path);
}

int vnFhoMainWindow::fOpenNormal(vnCommandEvt* evt, int value, ProjektIndex slot, int flag, const QString& text)
{
    return OpenCommands(*this).fOpenNormal(evt, value, slot, flag, text);
}

void vnFhoMainWindow::resetProject()
{
    OpenCommands(*this).resetProject();
}

void vnFhoMainWindow::finishOpenCommand(vnCommandEvt* evt)
{
    postResetAfterDueCommand(evt);
}

void vnFhoMainWindow::finishDueCommand(vnCommandEvt* evt)
{
    postResetAfterDueCommand(evt);
}

void vnFhoMainWindow::postResetAfterDueCommand(vnCommandEvt* evt)
{
    OpenCommands(*this).postResetAfterCommand(evt);
}

void vnFhoMainWindow::backstageAction(QString command)
{
    BackstageCommands(*this).run(command);
}

void vnFhoMainWindow::showOpenDialog(PROGRAM_MODE mode, int kind, bool atComputerPage)
{
    if (d->openDialog)
        d->openDialog->deleteLater();
    d->openDialog = new OpenDialog(mode, kind, this);
    d->openDialog->setWindowModality(Qt::WindowModal);
    if (atComputerPage)
        d->openDialog->selectStartPage();
    d->openDialog->show();
}

void vnFhoMainWindow::refreshAfterProjectChange(int full)
{
    CaseLoad(*this).refreshAfterProjectChange(full);
}

void vnFhoMainWindow::refreshProjectData(int full)
{
    CaseLoad(*this).refreshProjectData(full);
}

int vnFhoMainWindow::launchFabuDueassi(QWidget* parent, int value, const QString& caseName)
{
    return CaseLoad(*this).launchFabuDueassi(parent, value, caseName);
}

void vnFhoMainWindow::queueRegularBookingsAfterLoad()
{
    if (!vnOptionsGlobal::getBoolOption(QStringLiteral("doEueDueNotCallRegelmaessigBuchen"), OptionSection::Private))
        QMetaObject::invokeMethod(this, "doRegelmaessigBuchenAfterLoad", Qt::QueuedConnection);
}

int vnFhoMainWindow::checkCasePassword(int)
{
    return CasePasswordCheck(*this).check();
}

int vnFhoMainWindow::save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name)
{
    return d->caseSave.save(evt, slot, noRecent, name);
}

int vnFhoMainWindow::saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset)
{
    return d->caseSave.saveAs(evt, slot, noRecent, preset);
}

int vnFhoMainWindow::saveProjectDB(const QString& path, int slot)
{
    return d->caseSave.saveProjectDB(path, slot);
}

int vnFhoMainWindow::saveProjectToFile(const QString& path)
{
    return d->caseSave.saveProjectToFile(path);
}

QString vnFhoMainWindow::defaultSaveAsName(ProjektIndex slot)
{
    return d->caseSave.defaultSaveAsName(slot);
}

bool vnFhoMainWindow::askForSave()
{
    return d->caseSave.askForSave();
}

int vnFhoMainWindow::updateLastProject(const QString& path)
{
    return d->caseSave.updateLastProject(path);
}

int vnFhoMainWindow::MenuLastProject(vnCommandEvt* evt)
{
    return RecentCases(*this).menuLastProject(evt);
}

void vnFhoMainWindow::MenuLastProject_AfterLadenDB(int value)
{
    RecentCases(*this).afterLoad(value);
}

// GUI update events (fenuguiupdate.cpp) and window messages
// (fenuwindowmessages.cpp).

void vnFhoMainWindow::customEvent(QEvent* event)
{
    if (GuiUpdateEvents(*this).handle(event))
        event->accept();
    else
        vnSteuerMainWindow::customEvent(event);
}

void vnFhoMainWindow::resendCallPersDatenUpdateGuiEvent()
{
    if (QWidget* window = vnCommonApplication::commonMainWidget())
        QCoreApplication::postEvent(window, new vnUpdateGuiEvent(int(GuiUpdateEvents::kPersonalDataChanged)));
}

int vnFhoMainWindow::dispatch(vnEvent* evt)
{
    return WindowMessageDispatcher(*this).dispatch(evt);
}

int vnFhoMainWindow::handleSettingChange(vnEvent* evt)
{
    return WindowMessageDispatcher(*this).handleSettingChange(evt);
}

void vnFhoMainWindow::autoSaveTick()
{
    WindowMessageDispatcher(*this).autoSaveTick();
}

void vnFhoMainWindow::appTimerTimeout()
{
    autoSaveTick();
}

void vnFhoMainWindow::checkDelayLoadDlls()
{
    WindowMessageDispatcher(*this).checkDelayLoadDlls();
}

void vnFhoMainWindow::dllCheckTest(const QString& name)
{
    WindowMessageDispatcher(*this).dllCheckTest(name);
}

void vnFhoMainWindow::showBankingOverview()
{
    KVO::BankingOverview::showBankingOverview(this, this);
}
