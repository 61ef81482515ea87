#include "mainapp/fenuinit.h"
#include "mainapp/caseexitgate.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenufunc.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenutest/devcommandwindow.h"

#include "accounts/booking/bookingfactory.h"
#include "base/log/vnlog.h"
#include "core/case/lockfile.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/global/globalinst.h"
#include "core/global/kvotriggersurvey.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/autosave.h"
#include "gui/news/newsmanager.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavithemebarview.h"
#include "gui/navigation/vnnavithemeview.h"
#include "gui/navigation/vnnavitoolboxview.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/style/vnstyle.h"
#include "gui/update/vnupdateprocess.h"
#include "imports/tree/vnimporttreedialog.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "mandverw/mvmsg.h"
#include "plausi/kvolesezeichenflyout.h"
#include "services/finance/overview/tolmbankingplugin.h"
#include "steuer/mainfilter.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QTimer>

namespace {

// The viewer of the direct form entry; while it shows, the navigation view stays.
const ViewerType formEntryViewer = InterviewViewer;
// The viewer of the print pages.
const ViewerType printViewer = AllPageViewers;
// Values of the option "DlgViewer" that choose the navigation view.
const int toolBoxViewer = 16;
const int themeBarViewer = 64;
// Modes that always show the theme view: the cash-basis profit and the
// vehicle logbook.
const unsigned long themeViewModes = PROGRAM_MODE::EUE | PROGRAM_MODE::FAHRTENBUCH;
// The trash of the files shown to the user for a while.
const int viewedFilesTrash = 1;
// The banking plug-in of the booking factory.
const int bankingPlugin = 0;

// The nodes the navigation offers: the root, everything in the
// determination return, otherwise what the case's main filter admits.
bool naviNodeFilter(const vnNaviBaseNode& node)
{
    if (node.getId() == 0 || KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY))
        return true;
    return isFilterNodeVisible(node.getId());
}

vnNaviView* makeNaviView(QWidget* parent)
{
    if ((vn_isAnyTest() && !GetGlobal()->isNUVVersion()) || KVO::Project::isModiActive(themeViewModes))
        return new vnNaviThemeView(parent, naviNodeFilter);
    const DatenTyp viewer = vnOptionsGlobal::getOptionData(OptionKey::DlgViewer);
    if (viewer.toInt() == toolBoxViewer)
        return new vnNaviToolBoxView(parent, naviNodeFilter);
    if (viewer.toInt() == themeBarViewer)
        return new vnNaviThemeBarView(parent, naviNodeFilter);
    return new vnNaviThemeView(parent, naviNodeFilter);
}

} // namespace

void WindowLifeCycle::init()
{
    if (vnCommonApplication* app = vn_getCommonApplication())
        app->readSettings();
    vn_applyUserStyle();
    if (GetGlobal()->isNUVVersion() && !vnOptionsGlobal::isProg(QStringLiteral("NV_MV*"))
        && (vn_isTest(QStringLiteral("GUITEST")) || vn_isSubTest(QStringLiteral("GUI"))))
        vnOptionsGlobal::updateOptionData(DatenTyp(themeBarViewer), OptionKey::DlgViewer);
    if (vn_isAnyTest() || (m_window.m_viewController && !m_window.m_viewController->existViewer(formEntryViewer)))
        m_window.deleteMainNaviView();
    if (vnNaviTreeBase_* tree = vnNaviTree_::getTree()) {
        tree->clear();
        vn_setNaviTree(tree);
    }
    if (vn_isAnyTest()
        || (m_window.m_viewController && m_window.m_viewController->currentViewerType() != formEntryViewer)) {
        m_window.createMainNaviView();
        if (vnNaviView* view = m_window.getMainNaviView())
            view->hide();
    }
    m_window.updateLastProjectIniPtr(vnCommonApplication::getFileOpenTypes(1).getFilter());
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        steuer->clearMainFilter();
        steuer->clearSubFilter();
    }
    m_window.resetDefaultViewer(false);
    m_window.setFName(QString());
    m_window.setMainCaption();
    AutoSave::initAutoSave(CommandId::AutoSaveDue);
    m_window.updateLastProject(QString());
    DevCommandWindow::showWhenRemembered(&m_window);
    KvoTriggerSurvey::instance()->setInitialState();
    KVO::BookingFactory::instance()->addPlugin(bankingPlugin, new KVO::TolmBankingPlugin);
    if (!vn_isAnyTest())
        vnUpdateProcess(m_window).afterStart();
}

void WindowLifeCycle::createMainNaviView()
{
    if (m_window.getMainNaviView())
        return;
    vnNaviBaseNode::setOrderMode(vn_getOrderMode());
    m_window.setMainNaviView(makeNaviView(m_window.mainWidgetFactory()->getCentralWidget()->naviArea()));
}

void WindowLifeCycle::cleanUpStage(int stage, bool keep)
{
    const bool closing = stage == 0;
    const bool afterSwitch = stage == 1;
    const bool beforeSwitch = stage == 2;
    if ((closing || afterSwitch) && m_window.d->importTree) {
        vn_logInfo(QStringLiteral("delete ImportTree"));
        m_window.deleteImportTree();
    }
    if (!keep && (closing || beforeSwitch)) {
        vn_logInfo(QStringLiteral("AutoSave::cleanUpAutoSave()"));
        AutoSave::cleanUpAutoSave();
        vn_logInfo(QStringLiteral("LockFile::cleanUpLockFile()"));
        LockFile::cleanUpLockFile();
        KvoServices::TemporarilyFilesTrash::instance()->cleanup(viewedFilesTrash, false);
    }
    if ((closing || afterSwitch) && m_window.d->importTreeDialog) {
        vn_logInfo(QStringLiteral("ImportTreeDialog->close(false);"));
        m_window.d->importTreeDialog->close(false);
        m_window.d->importTreeDialog = nullptr;
    }
    if (afterSwitch && m_window.m_viewController) {
        vn_logInfo(QStringLiteral("control->reset(true);"));
        m_window.m_viewController->reset(true);
    }
    kvoPdfArchiveSettings::instance().clear();
    if (!keep && (closing || beforeSwitch)) {
        if (!m_window.isMVMode()) {
            vn_logInfo(QStringLiteral("vn_getCommonApplication()->saveSettings();"));
            if (vnCommonApplication* app = vn_getCommonApplication())
                app->saveSettings(false);
        }
        KVO::BookingFactory::instance()->clear();
    }
    if (afterSwitch) {
        vn_logInfo(QStringLiteral("neuesProjekt();"));
        vn_neuesProjekt(ProjektIndex::activeIndex());
    }
}

int WindowLifeCycle::prepareQuitWithoutInteraction()
{
    // Programs that depend on this one keep it running before anything of
    // the case is touched.
    if (vn_checkDependentPrograms() != 0)
        return 1;
    m_window.checkPlanspielModus(true);
    // The close of the window, "Beenden", Ctrl+Q and the end of the session
    // come here alike: the gate first, with every window still open on what
    // the user entered; a sample case offers "Speichern unter" as any case
    // offers its save.
    if (!m_window.passCaseGate())
        return 1;
    tearDown();
    // The help's search index is made in one pass when first asked for:
    // no indexer runs that the end would have to stop.
    return m_window.vnSteuerMainWindow::prepareQuitWithoutInteraction();
}

void WindowLifeCycle::tearDown()
{
    Verwaltung* stack = GetFensterStack(1);
    if (stack->GetTop())
        stack->KillAll();
    if (m_window.m_viewController)
        m_window.m_viewController->deleteViewer(printViewer);
    // The gate was passed: what the user gave up is not written at the end,
    // and auto-save writes a copy against a crash, never the case itself.
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearSichernNoetig();
    if (AutoSave::autoSaveTime() != QTime(0, 0))
        m_window.cleanUpStage(0, false);
    m_window.closeCloudFile();
    if (vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance()) {
        if (cloud->isLoggedIn())
            cloud->logout();
    }
    if (m_window.isMVMode())
        vn_mvSendProgramEnd();
    if (DatenBase::switchCacheMap())
        DatenBase::clearEmptyCachedDBs();
    vn_logInfo(QStringLiteral("AutoSave::cleanUpAutoSave()"));
    AutoSave::cleanUpAutoSave();
    vn_logInfo(QStringLiteral("LockFile::cleanUpLockFile()"));
    LockFile::cleanUpLockFile();
}

void WindowLifeCycle::refreshAfterRebuild()
{
    if (vnOptionsGlobal::getOption(OptionKey::Formularerfassung2))
        m_window.updateNaviTree();
    else
        m_window.rebuildNaviView();
    GetGlobal()->ClearRebuildGUI();
    if (m_window.m_viewController && !m_window.m_viewController->existViewer(printViewer)) {
        if (!m_window.m_viewController->existViewer(CentralViewer))
            m_window.m_viewController->selectDefaultViewer(false, false);
        if (!GetGlobal()->IsImport() && KVO::Project::isModiActive(PROGRAM_MODE::EUE) && GetGlobal()->isNUVVersion())
            m_window.updateEuerGui();
    }
    vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("EurDefaultDlgBereit"), OptionSection::Private);
    KVO::NotizHelper::updateNumberOfNotizenLesezeichen();
}

void WindowLifeCycle::doAfterShowMainWindow()
{
    if (KVO::NewsManager* news = m_window.d->m_newsManager) {
        QObject::connect(news, &KVO::NewsManager::updateFinished, &m_window, &vnFhoMainWindow::onNewsLoadStateChange,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        QObject::connect(news, &KVO::NewsManager::updateFailed, &m_window, &vnFhoMainWindow::onNewsLoadStateChange,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        if (news->needsUpdate())
            QTimer::singleShot(5000, news, &KVO::NewsManager::updateNews);
    }
    m_window.vnSteuerMainWindow::doAfterShowMainWindow();
    QObject::connect(&m_window, &KvoPlatformApi::KvoFramelessMainWindowInterface::windowFocusStateChanged, &m_window,
                     &vnFhoMainWindow::setMainCaption, Qt::UniqueConnection);
    QObject* ribbon = nullptr;
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar))
        ribbon = vnRibbonToolbarView::getInstance();
    else if (vnRibbonView* view = vnRibbonView::getInstance())
        ribbon = view->getTabWidget();
    if (ribbon) {
        QObject::connect(ribbon, SIGNAL(tolmWebClicked(const QRect&)), &m_window,
                         SLOT(showCloudRibbonFlyout(const QRect&)), Qt::UniqueConnection);
        QObject::connect(&m_window, &vnFhoMainWindow::logoutCloudStep1Finished, &m_window,
                         &vnFhoMainWindow::logoutCloudStep2,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    if (vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance()) {
        QObject::connect(cloud, &vnCloudAccessManager::userLoggedIn, &m_window,
                         &vnFhoMainWindow::onCloudUserLoginStateChanged,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        QObject::connect(cloud, &vnCloudAccessManager::userLoggedOut, &m_window,
                         &vnFhoMainWindow::onCloudUserLoginStateChanged,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
}

void WindowLifeCycle::restartAutoSaveAndReleaseLock()
{
    vn_logInfo(QStringLiteral("AutoSave::cleanUpAutoSave()"));
    AutoSave::cleanUpAutoSave();
    AutoSave::initAutoSave(CommandId::AutoSaveDue);
    vn_logInfo(QStringLiteral("LockFile::cleanUpLockFile()"));
    LockFile::cleanUpLockFile();
}

void WindowLifeCycle::restartModeSelection(const CasePassage& passage, bool value, bool keep)
{
    if (!keep)
        restartAutoSaveAndReleaseLock();
    m_window.handelModiSelection(passage, 0, value ? 1 : 0, keep ? 1 : 0, 0);
    if (DatenBase::switchCacheMap())
        DatenBase::clearEmptyCachedDBs();
}
