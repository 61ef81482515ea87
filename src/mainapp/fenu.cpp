// The main window's own part: its construction, the forwarders of the
// operations the system names to their areas, and the glue that is the
// window's alone (caption, start page, connector state).
#include "mainapp/fenu.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsdict.h"
#include "mainapp/fenuexpo.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "mainapp/fenu_p.h"
#include "mainapp/caseexitgate.h"
#include "mainapp/announcementboxes.h"
#include "mainapp/bankconnections.h"
#include "mainapp/clientcaption.h"
#include "mainapp/databaseviewer.h"
#include "mainapp/noticerecordsetup.h"
#include "mainapp/sampleletterexport.h"
#include "mainapp/fenucaption.h"
#include "mainapp/fenucloud.h"
#include "mainapp/fenucloudopen.h"
#include "mainapp/fenucloudslots.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/konten/kontoglobal.h"
#include "gui/message/vnmessagebox.h"
#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/errors/vnerrorexception.h"
#include "core/global/globalinst.h"
#include "core/model/datenbase.h"
#include "core/case/caserevision.h"
#include "core/ini/fenuini.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/cases/kvorestorebackupassistent.h"
#include "gui/help/videobrowser.h"
#include "gui/help/vninet.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/viewer/vnformentryviewer.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/style/vnstyle.h"
#include "gui/widgets/vntoolbaroverlay.h"
#include "imports/plh/vnplhimport.h"
#include "office/vnmsoffice.h"
#include "imports/tree/vnimporttree.h"
#include "mainapp/auswahl.h"
#include "mainapp/casefilenames.h"
#include "mainapp/fenuafterdue.h"
#include "mainapp/fenubackstage.h"
#include "mainapp/fenubanking.h"
#include "mainapp/fenuduestart.h"
#include "mainapp/fenutest/autotestrun.h"
#include "mainapp/fenutest/regressionrunner.h"
#include "mainapp/fenucmd.h"
#include "mainapp/fenuguide.h"
#include "mainapp/fenuguiupdate.h"
#include "mainapp/fenuinit.h"
#include "mainapp/fenuio.h"
#include "mainapp/fenuiomuster.h"
#include "mainapp/fenuiopassword.h"
#include "mainapp/fenuiorecent.h"
#include "mainapp/fenuiomodule.h"
#include "mainapp/fenuioeu.h"
#include "mainapp/fenuionotices.h"
#include "mainapp/fenuiosplit.h"
#include "mainapp/fenuiospouses.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/fenuopen.h"
#include "mainapp/fenuspecialaction.h"
#include "mainapp/fenustartpage.h"
#include "mainapp/fenuutility.h"
#include "mainapp/fenuwindowmessages.h"
#include "mainapp/firstchancecommands.h"
#include "mainapp/mainwindowcommands.h"
#include "mainapp/menu/menu_bearbeiten.h"
#include "mainapp/menu/menu_buchungen.h"
#include "mainapp/filter/filterdlgpur.h"
#include "mainapp/filter/themefilterentry.h"
#include "gui/util/findwidgetbyname.h"
#include "mainapp/menu/toolbar_menu.h"
#include "mainapp/modulelibraries.h"
#include "mainapp/opendialog/opendialog.h"
#include "mainapp/viewcontroller.h"
#include "mainapp/windowhooks.h"
#include "mainapp/fenuimpo.h"
#include "mainapp/windowservices.h"
#include "services/finance/overview/tolmbankingplugin.h"
#include "services/finance/overview/bankingoverview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResizeEvent>
#include <QShortcut>

namespace {

// The slots that links in the program's own pages may call.
const vnLinkSlotRegistration linkSlots{"backstageAction", "specialAction", "tolmcloudAction"};

} // namespace

vnFhoMainWindow::vnFhoMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnSteuerMainWindow(parent, flags), d(std::make_unique<vnFhoMainWindowPrivate>(*this))
{
    setObjectName(QStringLiteral("vnFhoMainWindow"));
    // Other parts call the window's slots by name, queued, with a mode.
    qRegisterMetaType<PROGRAM_MODE>("PROGRAM_MODE");
    setMainNaviView(nullptr);
    vnCommonApplication::setMainWidget(this);
    connect(this, &vnFhoMainWindow::signal_rebuildNaviView, this, &vnCommonMainWindow::rebuildNaviView);
    connect(&CaseRevision::notifier(), &CaseRevision::moved, this, [this] { BookingImports(*this).followCase(); });

    m_viewController = new ViewController(this);
    resetModeSelectionState();
    if (vn_isAnyTest())
        init();
    else
        vn_applyUserStyle();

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
    d->m_newsManager = new KVO::NewsManager(
        vn_translate(QStringLiteral("VNSTEUERNEWSFEED_URL")),
        KVO_ApplicationDirectories::getWriteableHomeDir() + vn_translate(QStringLiteral("steuernewsfeed.xml")), this);
    KVO::GlobalNewsManager::setManager(d->m_newsManager);
    notAvailable("vnFhoMainWindow/AbgabePreviewbuttonServices");
}

vnFhoMainWindow::~vnFhoMainWindow()
{
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor"));
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor1"));
    deleteImportTree();
    if (isPLHConnected() && plhExitSignalWanted(FenuIni::getDefaultIniPath(QStringLiteral("patch"))))
        vnPlhImport::instance()->signal_PLH_TAXPROGRAM_EXIT(0, 0);
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor2"));
    cleanUpStage(0, false);
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor3"));
    destroyViewController();
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor4"));
    vn_getWordApplication(-1);
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor5"));
    KVO::GlobalNewsManager::destroy();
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
    delete m_viewController;
    m_viewController = nullptr;
}

QString vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE mode, const bool& inSaveDir)
{
    GlobalInst* global = GetGlobal();
    return sampleCaseFileName(mode, inSaveDir ? global->getSaveDir() : global->GethomeDir(), global->isNUVVersion());
}

void vnFhoMainWindow::loadMusterfall()
{
    SampleCaseFiles(*this).loadMusterfall();
}

void vnFhoMainWindow::resetMusterfall()
{
    SampleCaseFiles(*this).resetMusterfall();
}

void vnFhoMainWindow::openIbanRechner()
{
    SampleCaseFiles(*this).openIbanRechner();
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
    return HortelParameter::inMVMode();
}

bool vnFhoMainWindow::isPLHConnected() const
{
    return vnPlhImport::instance()->isConnected();
}

bool vnFhoMainWindow::isPLHConnectedOrMVMode() const
{
    return isPLHConnected() || isMVMode();
}

QString vnFhoMainWindow::mandantText() const
{
    return ClientCaption::text();
}

bool vnFhoMainWindow::isPlanspielModusActive() const
{
    return d->planningMode.isActive();
}

bool vnFhoMainWindow::isPlanspielModus() const
{
    return d->planningMode.isActive();
}

bool vnFhoMainWindow::checkPlanspielModus(bool silent)
{
    return d->planningMode.check(silent);
}

int vnFhoMainWindow::endPlanspielModus(vnCommandEvt* evt, int command)
{
    return d->planningMode.end(evt, command);
}

int vnFhoMainWindow::initManualBescheidDialogData(vnOptionsDict* optionData)
{
    return NoticeRecordSetUp::run(optionData);
}

void vnFhoMainWindow::openDBViewer()
{
    DatabaseViewer::open();
}

void vnFhoMainWindow::openDialogNachPlanspiel(QString dlgPath)
{
    GuideToggle(*this).openAfterPlanning(dlgPath);
}

bool vnFhoMainWindow::filterDlgPurForCurrentMode(bool& go, bool flag)
{
    return ::filterDlgPurForCurrentMode(this, go, flag);
}

bool vnFhoMainWindow::toggleLotse(const bool& refreshOnly)
{
    return GuideToggle(*this).toggle(refreshOnly);
}

void vnFhoMainWindow::countThemefilter(int& count)
{
    count = countHiddenThemes(ProjektIndex::activeIndex());
}

// Caption, start page and toolbar.

void vnFhoMainWindow::setMainCaption()
{
    MainCaption(*this).apply();
}

int vnFhoMainWindow::updateEuerGui()
{
    return MainCaption(*this).updateEuerGui();
}

int vnFhoMainWindow::updateTitleForAccountYear()
{
    return MainCaption(*this).updateTitleForAccountYear();
}

int vnFhoMainWindow::refreshCaptionAfterImport()
{
    updateEuerGui();
    return 1;
}

// Online case storage.

void vnFhoMainWindow::tolmcloudAction(QString command)
{
    CloudCommands(*this).run(command);
}

bool vnFhoMainWindow::openLocalFileForCloud(PROGRAM_MODE mode, QString path)
{
    return CloudFileOpening(*this).open(mode, path);
}

void vnFhoMainWindow::closeCloudFile()
{
    CloudCaseSlots(*this).closeCloudFile();
}

void vnFhoMainWindow::moveOpenFileToCloud(QString path)
{
    CloudCaseSlots(*this).moveOpenFileToCloud(path);
}

void vnFhoMainWindow::moveOpenFileToLocalRechner(QString path)
{
    CloudCaseSlots(*this).moveOpenFileToLocalRechner(path);
}

void vnFhoMainWindow::showCloudServerConfig()
{
    CloudCaseSlots(*this).showServerConfig();
}

void vnFhoMainWindow::onCloudUserLoginStateChanged()
{
    CloudCaseSlots(*this).onLoginStateChanged();
}

void vnFhoMainWindow::showCloudRibbonFlyout(QRect p_tolmWebRibbonRect)
{
    CloudCaseSlots(*this).showRibbonFlyout(p_tolmWebRibbonRect);
}

void vnFhoMainWindow::logoutCloudStep1()
{
    CloudCaseSlots(*this).logoutStep1();
}

void vnFhoMainWindow::logoutCloudStep2()
{
    CloudCaseSlots(*this).logoutStep2();
}

void vnFhoMainWindow::cloudTimeout(QNetworkReply* reply, QTimer* timer)
{
    CloudCaseSlots(*this).timeout(reply, timer);
}

void vnFhoMainWindow::onCloudCreateUploadDone(QString p_localFilePath, QString p_cloudSaveName,
                                              cloudFile p_cloudFileInfo)
{
    CloudCaseSlots(*this).onCreateUploadDone(p_localFilePath, p_cloudSaveName, p_cloudFileInfo);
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

void vnFhoMainWindow::hideBackStage()
{
    StartPageDisplay(*this).hide();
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
    SpecialActions(*this).run(name);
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

void vnFhoMainWindow::caseChangedOutsideForms()
{
    updateSteuerData();
    vnSteuerMainWindow::caseChangedOutsideForms();
}

vnImportTreeDialog* vnFhoMainWindow::importTreeDialog() const
{
    return d->importTreeDialog;
}

void vnFhoMainWindow::setImportTreeDialog(vnImportTreeDialog* dialog)
{
    d->importTreeDialog = dialog;
}

bool vnFhoMainWindow::hasViewer(ViewerType type) const
{
    return m_viewController && m_viewController->existViewer(type) != 0;
}

// Service slots and operations (windowservices.cpp).

bool vnFhoMainWindow::isCommandAllowed(int commandId)
{
    if (d->batchTakeoverRunning)
        return false;
    return WindowServices(*this).isCommandAllowed(commandId);
}

long vnFhoMainWindow::handleActivateApp(vnEvent* evt)
{
    return WindowServices(*this).handleActivateApp(evt);
}

bool vnFhoMainWindow::isTTGelesen(const QString& path, const QString& name)
{
    return WindowServices(*this).isTTGelesen(path, name);
}

void vnFhoMainWindow::toggleTTGelesenState(QString path, QString name)
{
    WindowServices(*this).toggleTTGelesenState(path, name);
}

void vnFhoMainWindow::toggleTTGelesenState(QString path)
{
    toggleTTGelesenState(path, QStringLiteral("root"));
}

void vnFhoMainWindow::toggleFormularDirekt()
{
    WindowServices(*this).toggleFormularDirekt();
}

void vnFhoMainWindow::setEditingStatusForAllChildsToFilled(QString p_dlgpath)
{
    WindowServices(*this).setEditingStatusForAllChilds(p_dlgpath, DatenBase::Entered);
}

void vnFhoMainWindow::setEditingStatusForAllChildsToGeneratedOrVast(QString p_dlgpath)
{
    WindowServices(*this).setEditingStatusForAllChilds(p_dlgpath, DatenBase::TakenOver);
}

void vnFhoMainWindow::resizeEvent(QResizeEvent* event)
{
    vnSteuerMainWindow::resizeEvent(event);
    WindowServices(*this).afterResize(event->size().width());
}

void vnFhoMainWindow::showPrintDialog(QString p_owner)
{
    WindowServices(*this).showPrintDialog(p_owner);
}

void vnFhoMainWindow::slot_showFirstPlausi()
{
    WindowServices(*this).showFirstPlausi();
}

void vnFhoMainWindow::checkAfterDataSaved(zWinDialog* dialog)
{
    WindowHooks(*this).checkAfterDataSaved(dialog);
}

void vnFhoMainWindow::checkGuiAfterClose(zWinDialog* dialog)
{
    WindowHooks(*this).checkGuiAfterClose(dialog);
}

void vnFhoMainWindow::afterDialogClosed(int childId, int, bool)
{
    WindowHooks(*this).afterDialogClosed(childId);
}

unsigned long vnFhoMainWindow::closePopups(unsigned long flags)
{
    return WindowHooks(*this).closePopups(flags);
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

void vnFhoMainWindow::openFormEntryDefaultDialog()
{
    if (vnFormEntryViewer* entry = mainWidgetFactory() ? mainWidgetFactory()->formEntryViewer() : nullptr)
        entry->openFirstForm();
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

void vnFhoMainWindow::restartModeSelection(const CasePassage& passage, bool value, bool keep)
{
    WindowLifeCycle(*this).restartModeSelection(passage, value, keep);
}

int vnFhoMainWindow::prepareQuitWithoutInteraction()
{
    // A case being read is installed once the read is in: not quit under it.
    if (d->batchTakeoverRunning || WorkInProgress::refused())
        return 1;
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

void vnFhoMainWindow::resetCaseState(const CasePassage& passage, bool first, bool second)
{
    WindowLifeCycle(*this).restartModeSelection(passage, first, second);
    resetFlags();
    setProjectDueFilename(QString());
}

// Program modes (fenumodi.cpp, fenulastproject.cpp).

void vnFhoMainWindow::resetModeSelectionState()
{
    d->modeSelection.resetState();
}

int vnFhoMainWindow::handelModiSelection(const CasePassage& passage, ulong level, ulong cmd, int startUp,
                                         int MandantenModus_)
{
    return d->modeSelection.handelModiSelection(passage, level, cmd, startUp, MandantenModus_);
}

int vnFhoMainWindow::handelModiSelection(ulong level, ulong cmd, int startUp, int MandantenModus_)
{
    const std::optional<CasePassage> passage = passCaseGate();
    return passage ? handelModiSelection(*passage, level, cmd, startUp, MandantenModus_) : 0;
}

void vnFhoMainWindow::slotHandleModiSelection(PROGRAM_MODE modi, ulong command, QString)
{
    d->modeSelection.slotHandleModiSelection(modi, command);
}

void vnFhoMainWindow::handleModeSelection(const CasePassage& passage, PROGRAM_MODE modi, ulong command)
{
    d->modeSelection.handleModeSelection(passage, modi, command);
}

bool vnFhoMainWindow::switchModeTo(const CasePassage& passage, PROGRAM_MODE mode, int flag)
{
    return d->modeSelection.switchModeTo(passage, mode, flag);
}

bool vnFhoMainWindow::initModuleLibraries()
{
    return ModuleLibraries::init();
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
    // A passage handed to this command holds while it runs, and only then.
    const HeldPassage::Hold hold(d->passage, d->passage.takeFor(evt->id()));
    return CommandRouting(*this).command(evt);
}

int vnFhoMainWindow::commandFirst(vnCommandEvt* evt)
{
    return CommandRouting(*this).commandFirst(evt);
}

// Case files: load (fenuio.cpp), password (fenuiopassword.cpp), save
// (fenuiosave.cpp) and the recent-project list (fenuiorecent.cpp).

int vnFhoMainWindow::LoadProject(const CasePassage& passage, const QString& path, int, bool batch)
{
    return CaseLoad(*this).loadProject(passage, path, batch);
}

int vnFhoMainWindow::loadProjectDB(const CasePassage& passage, const QString& path, int slot, int importMode,
                                   HortelProjectInfoInfoCollection* infos, int flags)
{
    return CaseLoad(*this).loadProjectDB(passage, path, slot, importMode, infos, flags);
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

void vnFhoMainWindow::startFromBackstageAfterLoad(int& kind)
{
    FirstChanceCommands(*this).startFromBackstageAfterLoad(kind);
}

void vnFhoMainWindow::startInterview()
{
    FirstChanceCommands(*this).startInterview();
}

int vnFhoMainWindow::UpdateMyself(int flags, bool)
{
    return FirstChanceCommands(*this).updateMyself(flags);
}

void vnFhoMainWindow::showOpenDialog(PROGRAM_MODE mode, int kind, bool atComputerPage,
                                     const std::optional<CasePassage>& passage)
{
    if (d->openDialog)
        d->openDialog->deleteLater();
    d->openDialog = new OpenDialog(mode, kind, this);
    d->openDialogPassage = passage;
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

void vnFhoMainWindow::exportToOtherPrograms(int id)
{
    GdpduExportCommand(*this).run(id);
}

int vnFhoMainWindow::launchFabuDueassi(QWidget* parent, int value, const QString& caseName)
{
    return CaseLoad(*this).launchFabuDueassi(parent, value, caseName);
}

void vnFhoMainWindow::startBankingEinrichtung()
{
    BankingCommands(*this).startBankingEinrichtung();
}

void vnFhoMainWindow::getBookingsFromKontolupe()
{
    BankingCommands(*this).getBookingsFromKontolupe();
}

void vnFhoMainWindow::queueRegularBookingsAfterLoad()
{
    if (!vnOptionsGlobal::getBoolOption(OptionKey::DoEueDueNotCallRegelmaessigBuchen, OptionSection::Private))
        QMetaObject::invokeMethod(this, "doRegelmaessigBuchenAfterLoad", Qt::QueuedConnection);
}

int vnFhoMainWindow::checkCasePassword(const CasePassage& passage, int kind)
{
    // Kind 2: after the takeover load, whose case has no name yet; the
    // question names the file the data come from.
    return CasePasswordCheck(*this).check(passage, kind == 2 ? getProjectDueFilename() : getFName());
}

int vnFhoMainWindow::save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name)
{
    return d->caseSave.save(evt, slot, noRecent, name);
}

int vnFhoMainWindow::saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset)
{
    return d->caseSave.saveAs(evt, slot, noRecent, preset);
}

CaseFileResult vnFhoMainWindow::saveProjectDB(const QString& path, int slot)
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

std::optional<CasePassage> vnFhoMainWindow::passCaseGate()
{
    return passCaseGate(CaseExitGate::Kind::AskToSave, KvoServices::MessageText());
}

std::optional<CasePassage> vnFhoMainWindow::passCaseGate(CaseExitGate::Kind kind, const KvoServices::MessageText& lead)
{
    if (const std::optional<CasePassage>& held = d->passage.held())
        return held;
    // The window-modal open dialog belongs to the command that showed it.
    if (d->openDialog && d->openDialog->isVisible() && d->openDialogPassage)
        return d->openDialogPassage;
    return CaseExitGate(*this).pass(kind, lead);
}

std::optional<CasePassage> vnFhoMainWindow::passCaseGate(CaseExitGate& gate)
{
    if (const std::optional<CasePassage>& held = d->passage.held())
        return held;
    return gate.pass();
}

HeldPassage::Hold vnFhoMainWindow::holdCasePassage(const std::optional<CasePassage>& passage)
{
    return HeldPassage::Hold(d->passage, passage);
}

void vnFhoMainWindow::handCasePassageTo(unsigned commandId, const CasePassage& passage)
{
    d->passage.handTo(commandId, passage);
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
    if (d->batchTakeoverRunning && !WindowMessageDispatcher::passesWhileBusy(evt->message())) {
        vn_logWarning(QStringLiteral("Nachricht %1 (%2) während der Stapeldatenübernahme verworfen")
                          .arg(evt->message())
                          .arg(evt->id()));
        return 1;
    }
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

int vnFhoMainWindow::runRegressionTests(QStringList& cases, vnCommonMainWindow*, FenuIni*, HortelParameter* parameters)
{
    if (!parameters)
        return vnSteuerMainWindow::runRegressionTests(cases, this, nullptr, parameters);
    // The run replaces case after case as one command: one passage for all.
    const std::optional<CasePassage> passage = passCaseGate();
    return passage ? RegressionRunner(*this, *passage, *parameters).run(cases) : 0;
}

int vnFhoMainWindow::runAutoTest(HortelParameter* parameters)
{
    return AutoTestRun(*this).run(parameters);
}

void vnFhoMainWindow::openFormEntryDialog(int request, int, int)
{
    if (request != 0) {
        notAvailable("openFormEntryDialog");
        return;
    }
    updateNaviTree();
    if (getViewControllerBase())
        selectDefaultViewer(false);
    if (!vn_isFormularerfassung())
        updateToolbar();
}

void vnFhoMainWindow::dllCheckTest(const QString& name)
{
    WindowMessageDispatcher(*this).dllCheckTest(name);
}

// Spouses' copies, the PDF of a filed return and notices from files.
void vnFhoMainWindow::exportEhegatte()
{
    SpouseCopies(*this).exportEhegatte();
}

void vnFhoMainWindow::exportStpfl()
{
    SpouseCopies(*this).exportStpfl();
}

void vnFhoMainWindow::importEhegatte()
{
    SpouseCopies(*this).importEhegatte();
}

void vnFhoMainWindow::exportElsterPDF(BesitzerType p_besitzer)
{
    SpouseCopies(*this).exportElsterPDF(p_besitzer);
}

void vnFhoMainWindow::exportElsterPDFGatte()
{
    exportElsterPDF(BesitzerFrau);
}

void vnFhoMainWindow::exportElsterPDFStpfl()
{
    exportElsterPDF(SpouseCopies::taxpayerPdfOwner());
}

void vnFhoMainWindow::importSteuerbescheidFromFile()
{
    NoticeFiles(vnCommonApplication::commonMainWidget()).importRecordFile();
}

void vnFhoMainWindow::importSteuerbescheidJSONFromFile()
{
    NoticeFiles(vnCommonApplication::commonMainWidget()).importJsonFile();
}

void vnFhoMainWindow::exportSteuerbescheidJSONFromFile()
{
    NoticeFiles(vnCommonApplication::commonMainWidget()).exportJsonFile();
}

void vnFhoMainWindow::exportElsterDataToJSON()
{
    NoticeFiles(vnCommonApplication::commonMainWidget()).exportReturnJson();
}

int vnFhoMainWindow::TrennenZusammenfuehrenCommand(vnCommandEvt* evt)
{
    bool marriage = false;
    bool currentYear = false;
    return TrennenZusammenfuehren(evt, &marriage, &currentYear);
}

void vnFhoMainWindow::TrennenZusammenfuehrenHeirat()
{
    bool marriage = true;
    bool currentYear = false;
    TrennenZusammenfuehren(nullptr, &marriage, &currentYear);
}

void vnFhoMainWindow::TrennenZusammenfuehrenHeirat_Akt()
{
    bool marriage = true;
    bool currentYear = true;
    TrennenZusammenfuehren(nullptr, &marriage, &currentYear);
}

int vnFhoMainWindow::TrennenZusammenfuehren(vnCommandEvt* evt, bool* marriage, bool* currentYear)
{
    return SplitMerge(*this).run(evt, marriage, currentYear);
}

int vnFhoMainWindow::runDueAuswahlDialog(PROGRAM_MODE mode, const QString& path, int& kind, ProjektIndex source,
                                         int& value, bool flag)
{
    return TakeoverEntry(*this).runDueAuswahlDialog(mode, path, kind, source, value, flag);
}

// Takeovers into the open case from the program's own files and the client
// management.
int vnFhoMainWindow::fOpen_Import_DUE_Eigene(vnCommandEvt* evt)
{
    return OwnFileTakeover(*this).run(evt);
}

int vnFhoMainWindow::fOpen_Import_DUE_VA(vnCommandEvt* evt)
{
    return ModuleTakeover(*this).takeOverIntoAdvanceReturns(evt);
}

int vnFhoMainWindow::fOpen_Import_DUE_ZM(vnCommandEvt* evt)
{
    return ModuleTakeover(*this).takeOverIntoAddOnModule(evt);
}

int vnFhoMainWindow::importMandantenStammdaten(vnCommandEvt*)
{
    return ModuleTakeover(*this).importClientMasterData();
}

// Edit menu and bookings (EditMenu, BookingSlots).
void vnFhoMainWindow::bearbeiten_activated(int id)
{
    EditMenu(*this).activated(id);
}

int vnFhoMainWindow::editMenuFlag() const
{
    return d->editMenuFlag;
}

void vnFhoMainWindow::setEditMenuFlag(int flag)
{
    d->editMenuFlag = flag;
}

void vnFhoMainWindow::uebernahmeAusEUR(int cmd, QString dlgpath, bool p_embeded)
{
    BookingSlots(*this).uebernahmeAusEUR(cmd, dlgpath, p_embeded);
}

void vnFhoMainWindow::uebernahmeAusEURfuerMOSS()
{
    BookingSlots(*this).uebernahmeAusEURfuerMOSS();
}

void vnFhoMainWindow::festschreibungsdatumSetzenNachUstVA(int monat, int quartal, bool mode_va)
{
    BookingSlots(*this).festschreibungsdatumSetzenNachUstVA(monat, quartal, mode_va);
}

void vnFhoMainWindow::doRegelmaessigBuchenAfterLoad()
{
    BookingSlots(*this).doRegelmaessigBuchenAfterLoad();
}

void vnFhoMainWindow::slotRegelmaessigBuchen()
{
    BookingSlots(*this).slotRegelmaessigBuchen();
}

void vnFhoMainWindow::slotErinnerungen()
{
    BookingSlots(*this).slotErinnerungen();
}

void vnFhoMainWindow::slotRechnungenVerbuchen()
{
    BookingSlots(*this).slotRechnungenVerbuchen();
}

bool vnFhoMainWindow::isRootDialogAllowed() const
{
    return true;
}

int vnFhoMainWindow::Aufruf_von_Tools(vnCommandEvt* evt)
{
    return ToolCalls(*this).call(evt);
}

bool vnFhoMainWindow::checkNewAstBelegeWithoutLogin()
{
    return kvoBelegabrufAssistent::checkNewAstBelegeWithoutLogin(this);
}

// Help, fly-outs, video, visited forms and navigation (WindowUtilities).

void vnFhoMainWindow::showHelp(int id)
{
    WindowUtilities(*this).showHelp(id);
}

void vnFhoMainWindow::showHelp(QString topic)
{
    WindowUtilities(*this).showHelp(topic);
}

void vnFhoMainWindow::UpdateHelpCenterFromMenu()
{
    WindowUtilities(*this).updateHelpCenterFromMenu();
}

void vnFhoMainWindow::showFAQ()
{
    vnInet::callHelpdesk();
}

void vnFhoMainWindow::showAntragDialog()
{
    WindowUtilities(*this).openToolbarOverlay("FORMULAREDIT", vnToolbarOverlay::Antrag);
}

void vnFhoMainWindow::showImportDialog()
{
    WindowUtilities(*this).openToolbarOverlay("FOTOPROGRAMM", vnToolbarOverlay::FotoImport);
}

void vnFhoMainWindow::showBuchungshilfenDialog()
{
    WindowUtilities(*this).openToolbarOverlay("BUCHUNGSHILFEN", vnToolbarOverlay::Buchungshilfen);
}

void vnFhoMainWindow::showUebernahmeInDialog()
{
    WindowUtilities(*this).openToolbarOverlay("uebernahmein_nuv", vnToolbarOverlay::UebernahmeIn);
}

void vnFhoMainWindow::showWorkshopDialog()
{
    WindowUtilities(*this).openWorkshopOverlay();
}

void vnFhoMainWindow::showTolmCloudDialog()
{
    WindowUtilities(*this).openToolbarOverlay("TOLMWEBANMELDEN", vnToolbarOverlay::TolmCloud);
}

void vnFhoMainWindow::showSteuerAutomatikDialog()
{
    WindowUtilities(*this).openToolbarOverlay("STEUER_AUTOMATIK", vnToolbarOverlay::SteuerAutomatik);
}

QObject* vnFhoMainWindow::findToolbarControl(const QString& name)
{
    return WindowUtilities(*this).findToolbarControl(name);
}

QWidget* vnFhoMainWindow::findWidgetByName(const QString& name, Qt::FindChildOptions options) const
{
    return ::findWidgetByName<QWidget>(name, options);
}

void vnFhoMainWindow::showVideo(int id, int needCD)
{
    WindowUtilities(*this).showVideo(id, needCD);
}

void vnFhoMainWindow::callVideoBrowser()
{
    KVO::VideoBrowser::call(QString(), 1, QString());
}

int vnFhoMainWindow::startKvoRestoreBackupAssistent(QString& fallpfad)
{
    // The assistant protects the open case's file; fallpfad gets the copy restored.
    QString path = getFName();
    const int restored = kvoRestoreBackupAssistent::start(QApplication::activeModalWidget(), 999999, path);
    if (restored == 1)
        fallpfad = path;
    return restored;
}

void vnFhoMainWindow::addVisitedNode(QString dataPath)
{
    WindowUtilities(*this).addVisitedNode(dataPath);
}

void vnFhoMainWindow::removeVisitedNode(QString dataPath)
{
    WindowUtilities(*this).removeVisitedNode(dataPath);
}

void vnFhoMainWindow::getTreeNodeVisible(QString dlgPath, int& erg)
{
    WindowUtilities(*this).getTreeNodeVisible(dlgPath, erg);
}

void vnFhoMainWindow::nextDlg(NVOpenTyp step)
{
    WindowUtilities(*this).nextDlg(step);
}

void vnFhoMainWindow::ensureFilter(bool updateNavi)
{
    WindowUtilities(*this).ensureFilter(updateNavi);
}

void vnFhoMainWindow::printTest()
{
    WindowUtilities(*this).printTest();
}

// The end of a takeover (TakeoverFollowUp, TakeoverFiles).

int vnFhoMainWindow::doAfterDueLoad(int kind, PROGRAM_MODE fileMode, PROGRAM_MODE currentMode, const QString& path)
{
    return TakeoverFollowUp(*this).doAfterDueLoad(kind, fileMode, currentMode, path);
}

void vnFhoMainWindow::checkPreReleaseEdition()
{
    TakeoverFollowUp::checkPreReleaseEdition();
}

int vnFhoMainWindow::doDatenuebernahme(const QString& path)
{
    return TakeoverEntry(*this).doDatenuebernahme(path);
}

int vnFhoMainWindow::startDueFromFile(vnCommandEvt* evt)
{
    return TakeoverEntry(*this).startDueFromFile(evt);
}

int vnFhoMainWindow::stapelDatenuebernahme(vnCommandEvt* evt)
{
    return BatchTakeover(*this).run(evt);
}

int vnFhoMainWindow::collectDueFiles(const QString& path, const KVO::filterList& filters, QStringList& files)
{
    return ::collectDueFiles(path, filters, files);
}

void vnFhoMainWindow::slotDoAfterDatenuebernameDialog()
{
    TakeoverEntry(*this).slotDoAfterDatenuebernameDialog();
}

void vnFhoMainWindow::slotDoAfterLaden()
{
    AfterLoad(*this).slotDoAfterLaden();
}

void vnFhoMainWindow::speichernFrageAfterDatenuebernameDialog()
{
    TakeoverEntry(*this).speichernFrageAfterDatenuebernameDialog();
}

void vnFhoMainWindow::deleteFileAfterDue()
{
    TakeoverFiles(*this).deleteFileAfterDue();
}

void vnFhoMainWindow::askForSaveAfterDUE()
{
    speichernFrageAfterDatenuebernameDialog();
}

void vnFhoMainWindow::startDueAuswahl(PROGRAM_MODE modi, QString fall)
{
    TakeoverStart(*this).startDueAuswahl(modi, fall);
}

void vnFhoMainWindow::prepareAfterDatenuebernahmeDialog(const QString& path)
{
    TakeoverStart(*this).prepareAfterDatenuebernahmeDialog(path);
}

// Accounts of the profit determination: only in that mode and with its
// accounts object.

namespace {

KontoGlobal* profitAccounts()
{
    return KVO::Project::isModiActive(PROGRAM_MODE::EUE) ? GetKontoGlobalExternal(ProjektIndex::activeIndex(), false)
                                                         : nullptr;
}

} // namespace

void vnFhoMainWindow::fillAccountClasses(QStringList* accountList, int filter, bool onlyActive)
{
    if (KontoGlobal* accounts = profitAccounts())
        accounts->fillAccountClasses(accountList, filter, onlyActive);
}

void vnFhoMainWindow::fillAccounts(QStringList* accountList, QString von, QString bis, int filter, bool onlyActive)
{
    if (KontoGlobal* accounts = profitAccounts())
        accounts->fillAccounts(accountList, von, bis, filter, onlyActive);
}

void vnFhoMainWindow::searchForAccount(ulong& kontonummer, QString text, QString where, QString method,
                                       bool nextMatch)
{
    if (KontoGlobal* accounts = profitAccounts())
        accounts->searchForAccount(kontonummer, text, where, method, nextMatch);
}

KVO::TolmBankingPlugin* vnFhoMainWindow::getTolmBankingPlugin(const KVO::BookingFactory* factory, int type)
{
    return factory ? dynamic_cast<KVO::TolmBankingPlugin*>(factory->getPlugin(type)) : nullptr;
}

// The details of an open invoice: the accounts library fills them in
// through the macro when the box shows them.
void vnFhoMainWindow::showRechnungDetails(int id)
{
    Hinweis(this, QStringLiteral("$GETKONT(OFFENE_RECHNUNG_ID,%1)").arg(id), QStringLiteral("Rechnung"));
}

int vnFhoMainWindow::importBankAccounts(int kind, DatenTyp& value, QList<ulqsType>* list)
{
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    return BankConnections::answer(accounts ? accounts->GetDBConnectKonto_Ptr() : nullptr, kind, value, list);
}

void vnFhoMainWindow::exportMBVD()
{
    const int notWritten = SampleLetterExport(this).run();
    if (notWritten == 0)
        Hinweis(this, KvoServices::MessageText(QStringLiteral("Die Musterbriefe und Videoseiten stehen in %1."))
                          .arg(QDir::toNativeSeparators(SampleLetterExport::folder())));
    else
        kvoMessageError(this, KvoServices::MessageText(QStringLiteral("%1 Dateien der Musterbriefe und Videoseiten "
                                                                      "konnten nicht geschrieben werden; das "
                                                                      "Protokoll nennt sie."))
                                  .arg(QString::number(notWritten)));
}

void vnFhoMainWindow::showOXUWerbung()
{
    AnnouncementBoxes(*this).showAccountFiling();
}

void vnFhoMainWindow::showBankingWerbung()
{
    AnnouncementBoxes(*this).showBanking();
}

void vnFhoMainWindow::showBankingOverview()
{
    KVO::BankingOverview::showBankingOverview(this, this);
}
