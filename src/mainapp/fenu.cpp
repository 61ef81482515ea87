#include "mainapp/fenu.h"
#include "mainapp/fenuguiupdate.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/errors/vnerrorexception.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/viewcontrollerbase.h"
#include "gui/style/vnstyle.h"
#include "imports/plh/vnplhimport.h"
#include "imports/tree/vnimporttree.h"
#include "mainapp/viewcontroller.h"
#include "services/message/message.h"

#include <QDir>
#include <QFileInfo>
#include <QShortcut>

namespace {

// The slots that links in the program's own pages may call.
const vnLinkSlotRegistration linkSlots{"backstageAction", "specialAction", "tolmcloudAction"};

} // namespace

vnFhoMainWindow::vnFhoMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnSteuerMainWindow(parent, flags)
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
    // Left out: the start page's news manager and the filing-preview buttons are not built yet.
    stepNotAvailable("vnFhoMainWindow/NewsManager");
    stepNotAvailable("vnFhoMainWindow/AbgabePreviewbuttonServices");
}

vnFhoMainWindow::~vnFhoMainWindow()
{
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor"));
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor1"));
    deleteImportTree();
    if (isPLHConnected() && plhExitSignalWanted(FenuIni::getDefaultIniPath(QStringLiteral("patch"))))
        // Least form: the connector's exit signal is not built yet.
        stepNotAvailable("signal_PLH_TAXPROGRAM_EXIT");
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor2"));
    cleanUpStage(0, false);
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor3"));
    destroyViewController();
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor4"));
    // Left out: there is no word-processor automation object to release yet.
    stepNotAvailable("~vnFhoMainWindow/vn_getWordApplication");
    vn_logInfo(QStringLiteral("vnFhoMainWindow Destructor5"));
    // Left out: the start page's news manager is not built yet.
    stepNotAvailable("~vnFhoMainWindow/GlobalNewsManager");
}

bool vnFhoMainWindow::plhExitSignalWanted(const QString& patchIni)
{
    const FenuIni patch(QStringLiteral("KVO-Patch"), patchIni, QSettings::IniFormat);
    return !patch.getString(QStringLiteral("DoPatch")).contains(QLatin1String("PLH"));
}

void vnFhoMainWindow::deleteImportTree()
{
    delete m_importTree;
    m_importTree = nullptr;
}

QString vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE mode, const bool& inSaveDir)
{
    if (mode != PROGRAM_MODE::EUE)
        return QString();
    const QString folder = inSaveDir ? GetGlobal()->getSaveDir() : GetGlobal()->GethomeDir();
    const QString extension = GetGlobal()->isNUVVersion() ? QStringLiteral("GEW2018") : QStringLiteral("eur2018");
    return QDir(folder).filePath(QStringLiteral("muster.") + extension);
}

bool vnFhoMainWindow::fileExists(PROGRAM_MODE mode, const bool& inSaveDir) const
{
    const QString path = musterFallDateiname(mode, inSaveDir);
    return !path.isEmpty() && QFileInfo::exists(path);
}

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

QString vnFhoMainWindow::getMandantText() const
{
    if (isMVMode() && !isPLHMode()) {
        // Least form: the client block of client management (case and client
        // database) is not built yet; the text stays empty.
        notAvailable("mandantText", KvoServices::NotAvailableNotice::LogOnly);
        return QString();
    }
    return isPLHConnected() ? vnPlhImport::instance()->getMandantInfo(0) : QString();
}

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
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->showBackStage();
    emit backstageShown();
    if (!isVisible())
        showMainWindow();
}

void vnFhoMainWindow::showBackStageQueued()
{
    QMetaObject::invokeMethod(this, "showBackStage", Qt::QueuedConnection);
}

void vnFhoMainWindow::closeBackStage(QString otherDlgPath)
{
    // An empty path opens the edition's default dialog, "donotopen" none.
    if (otherDlgPath == QLatin1String("donotopen"))
        otherDlgPath.clear();
    else if (otherDlgPath.isEmpty() && !vnOptionsGlobal::isProg(QStringLiteral("HQ_*")))
        otherDlgPath = QStringLiteral("DEFAULTDLG");
    vnSteuerMainWindow::closeBackStage(otherDlgPath);
}

void vnFhoMainWindow::specialAction(const QString& name)
{
    vnSteuerMainWindow::specialAction(name);
    // Least form: the special actions are not built yet.
    notAvailable("specialAction");
}

void vnFhoMainWindow::updateToolbar()
{
    vnSteuerMainWindow::updateToolbar();
}

int vnFhoMainWindow::initManualBescheidDialogData(vnOptionsDict*)
{
    // Least form: the assessment record set-up is not built yet; 1 as its part answers.
    stepNotAvailable("initManualBescheidDialogData");
    return 1;
}

bool vnFhoMainWindow::existImportBuchungen()
{
    // Least form: no booking import yet, so there are no imported bookings.
    stepNotAvailable("existImportBuchungen");
    return false;
}

void vnFhoMainWindow::notAvailable(const char* operation, KvoServices::NotAvailableNotice notice,
                                   const KvoServices::MessageText& sentence) const
{
    KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::") + QLatin1String(operation), notice,
                                 const_cast<vnFhoMainWindow*>(this), sentence);
}

void vnFhoMainWindow::takeoverNotAvailable(const char* operation, const QString& path) const
{
    const KvoServices::MessageText sentence =
        path.isEmpty() ? KvoServices::MessageText()
                       : KvoServices::MessageText(QStringLiteral("Die Daten der Datei \"%1\" können in dieser "
                                                                 "Programmversion noch nicht übernommen werden."))
                             .arg(QDir::toNativeSeparators(path));
    notAvailable(operation, KvoServices::NotAvailableNotice::TellUser, sentence);
}

// Operations of parts of the program that are not built yet. Each changes
// nothing; one the user asks for tells the user (FENU_NOT_AVAILABLE), a step
// the program takes by itself only logs (FENU_NOT_AVAILABLE_STEP).
#define FENU_NOT_AVAILABLE_AS(name, params, notice)                                                        \
    void vnFhoMainWindow::name params                                                                      \
    {                                                                                                      \
        notAvailable(#name, KvoServices::NotAvailableNotice::notice);                                      \
    }
#define FENU_NOT_AVAILABLE(name, params) FENU_NOT_AVAILABLE_AS(name, params, TellUser)
#define FENU_NOT_AVAILABLE_STEP(name, params) FENU_NOT_AVAILABLE_AS(name, params, LogOnly)

FENU_NOT_AVAILABLE(UpdateHelpCenterFromMenu, ())
FENU_NOT_AVAILABLE(showHelp, (QString))
FENU_NOT_AVAILABLE(showHelp, (int))
FENU_NOT_AVAILABLE(showVideo, (int, int))
FENU_NOT_AVAILABLE(showAnlage, (int))
FENU_NOT_AVAILABLE_STEP(getTreeNodeVisible, (QString, int&))
FENU_NOT_AVAILABLE_STEP(fillAccounts, (QStringList*, QString, QString, int, bool))
FENU_NOT_AVAILABLE_STEP(fillAccountClasses, (QStringList*, int, bool))
FENU_NOT_AVAILABLE_STEP(addVisitedNode, (QString))
FENU_NOT_AVAILABLE_STEP(removeVisitedNode, (QString))
FENU_NOT_AVAILABLE(printTest, ())
FENU_NOT_AVAILABLE(nextDlg, (NVOpenTyp))
FENU_NOT_AVAILABLE_STEP(searchForAccount, (ulong&, QString, QString, QString, bool))
FENU_NOT_AVAILABLE(showWorkshopDialog, ())
FENU_NOT_AVAILABLE(showAntragDialog, ())
FENU_NOT_AVAILABLE(showImportDialog, ())
FENU_NOT_AVAILABLE(showBuchungshilfenDialog, ())
FENU_NOT_AVAILABLE(showUebernahmeInDialog, ())
FENU_NOT_AVAILABLE(showTolmCloudDialog, ())
FENU_NOT_AVAILABLE(showSteuerAutomatikDialog, ())
FENU_NOT_AVAILABLE(showFAQ, ())
FENU_NOT_AVAILABLE_STEP(ensureFilter, (bool))
FENU_NOT_AVAILABLE_STEP(slotDoAfterDatenuebernameDialog, ())
FENU_NOT_AVAILABLE_STEP(jumpToBackstageOpenNew, ())
FENU_NOT_AVAILABLE(callVideoBrowser, ())
FENU_NOT_AVAILABLE(startOXU, (QString))
FENU_NOT_AVAILABLE_STEP(checkOXUPending, (QString))
FENU_NOT_AVAILABLE(startOXUEinrichtung, ())
FENU_NOT_AVAILABLE(startAbrufEinrichtung, ())
FENU_NOT_AVAILABLE(startBankingEinrichtung, ())
FENU_NOT_AVAILABLE(startKvoRestoreBackupAssistent, (QString&))
FENU_NOT_AVAILABLE_STEP(checkGuiAfterClose, (zWinDialog*))
FENU_NOT_AVAILABLE_STEP(afterDialogClosed, (int, int, bool))
FENU_NOT_AVAILABLE_STEP(countThemefilter, (int&))
FENU_NOT_AVAILABLE_STEP(checkAfterDataSaved, (zWinDialog*))
FENU_NOT_AVAILABLE_STEP(closeCloudFile, ())
FENU_NOT_AVAILABLE(moveOpenFileToCloud, (QString))
FENU_NOT_AVAILABLE(moveOpenFileToLocalRechner, (QString))
FENU_NOT_AVAILABLE(showCloudServerConfig, ())
FENU_NOT_AVAILABLE_STEP(onCloudUserLoginStateChanged, ())
FENU_NOT_AVAILABLE(showCloudRibbonFlyout, (QRect))
FENU_NOT_AVAILABLE(logoutCloudStep1, ())
FENU_NOT_AVAILABLE_STEP(logoutCloudStep2, ())
FENU_NOT_AVAILABLE(toggleFormularDirekt, ())
FENU_NOT_AVAILABLE(setEditingStatusForAllChildsToFilled, (QString))
FENU_NOT_AVAILABLE(setEditingStatusForAllChildsToGeneratedOrVast, (QString))
FENU_NOT_AVAILABLE_STEP(updateSteuerData, ())
FENU_NOT_AVAILABLE_STEP(onNewsLoadStateChange, ())
FENU_NOT_AVAILABLE(toggleTTGelesenState, (QString, QString))
FENU_NOT_AVAILABLE_STEP(showOXUWerbung, ())
FENU_NOT_AVAILABLE_STEP(showBankingWerbung, ())
FENU_NOT_AVAILABLE(showBankingOverview, ())
FENU_NOT_AVAILABLE(showElsterNichtMoeglich, ())
FENU_NOT_AVAILABLE(showElsterInfo, ())
FENU_NOT_AVAILABLE(showElsterInfoGatte, ())
FENU_NOT_AVAILABLE(showElsterSendebericht, (int))
FENU_NOT_AVAILABLE(showElsterStapel, ())
FENU_NOT_AVAILABLE(exportMBVD, ())
FENU_NOT_AVAILABLE(getBookingsFromKontolupe, ())
FENU_NOT_AVAILABLE(showRechnungDetails, (int))
FENU_NOT_AVAILABLE(showPrintDialog, (QString))
FENU_NOT_AVAILABLE_STEP(hideBackStage, ())
FENU_NOT_AVAILABLE(slot_showFirstPlausi, ())
FENU_NOT_AVAILABLE(uebernahmeAusEUR, (int, QString, bool))
FENU_NOT_AVAILABLE(uebernahmeAusEURfuerMOSS, ())
FENU_NOT_AVAILABLE_STEP(festschreibungsdatumSetzenNachUstVA, (int, int, bool))
FENU_NOT_AVAILABLE(bearbeiten_activated, (int))
FENU_NOT_AVAILABLE_STEP(doRegelmaessigBuchenAfterLoad, ())
FENU_NOT_AVAILABLE(musterbriefe_activated, (int))
FENU_NOT_AVAILABLE(musterbriefe_activated, (int, int))
FENU_NOT_AVAILABLE_STEP(initToolbar, (ulong, ViewerType))
FENU_NOT_AVAILABLE_STEP(buildToolbar, (ulong, ViewerType))
FENU_NOT_AVAILABLE_STEP(makeToolbar, (ulong, ViewerType))
FENU_NOT_AVAILABLE(incCurrentFont, ())
FENU_NOT_AVAILABLE(decCurrentFont, ())
FENU_NOT_AVAILABLE(resetCurrentFont, ())
FENU_NOT_AVAILABLE(setFarbschema, (int))
FENU_NOT_AVAILABLE(openDBViewer, ())
FENU_NOT_AVAILABLE_STEP(openDialogNachPlanspiel, (QString))
FENU_NOT_AVAILABLE(openKalender, (BesitzerType))
FENU_NOT_AVAILABLE_STEP(setTermine, ())
FENU_NOT_AVAILABLE(slot_openVorgTermin, ())
FENU_NOT_AVAILABLE(slot_openIndiTermin, ())
FENU_NOT_AVAILABLE(importFromOtherPrograms, (int))
FENU_NOT_AVAILABLE(exportToOtherPrograms, (int))
FENU_NOT_AVAILABLE(TrennenZusammenfuehrenHeirat, ())
FENU_NOT_AVAILABLE(TrennenZusammenfuehrenHeirat_Akt, ())
FENU_NOT_AVAILABLE(exportElsterDataToJSON, ())
FENU_NOT_AVAILABLE(exportStpfl, ())
FENU_NOT_AVAILABLE(exportEhegatte, ())
FENU_NOT_AVAILABLE(importEhegatte, ())
FENU_NOT_AVAILABLE(importQLHWebPortal, ())
FENU_NOT_AVAILABLE(exportQLHWebPortal, ())
FENU_NOT_AVAILABLE(bmgQLHWebPortal, ())
FENU_NOT_AVAILABLE(openIbanRechner, ())
FENU_NOT_AVAILABLE(exportElsterPDFStpfl, ())
FENU_NOT_AVAILABLE(exportElsterPDFGatte, ())
FENU_NOT_AVAILABLE(importSteuerbescheidFromFile, ())
FENU_NOT_AVAILABLE(importSteuerbescheidJSONFromFile, ())
FENU_NOT_AVAILABLE(exportSteuerbescheidJSONFromFile, ())
FENU_NOT_AVAILABLE(exportElsterPDF, (BesitzerType))
FENU_NOT_AVAILABLE(exportBuchungenToCSV, (int))
FENU_NOT_AVAILABLE(loadMusterfall, ())
FENU_NOT_AVAILABLE(resetMusterfall, ())
FENU_NOT_AVAILABLE(importEurTeil, ())
FENU_NOT_AVAILABLE_STEP(askForSaveAfterDUE, ())
FENU_NOT_AVAILABLE_STEP(speichernFrageAfterDatenuebernameDialog, ())
FENU_NOT_AVAILABLE_STEP(slotDoAfterLaden, ())
FENU_NOT_AVAILABLE_STEP(deleteFileAfterDue, ())
FENU_NOT_AVAILABLE(exportReferenzrechnung, ())
FENU_NOT_AVAILABLE(exportVaStReferenzData, ())
FENU_NOT_AVAILABLE(exportReferenzSearchResult, ())
FENU_NOT_AVAILABLE(checkResourcen, ())
FENU_NOT_AVAILABLE(debugHistory, (int))
FENU_NOT_AVAILABLE(verifyBuchungen, ())
FENU_NOT_AVAILABLE(checkELSTERBescheid, ())
FENU_NOT_AVAILABLE(showGetSteuerPtrVarListDlg, ())
FENU_NOT_AVAILABLE(showSteuerberechnungVarListDlg, ())
FENU_NOT_AVAILABLE(showVarListDlg, (int))
FENU_NOT_AVAILABLE(openDialogFromClipboardByPath, ())
FENU_NOT_AVAILABLE(openDialogFromClipboardByResourceId, ())
FENU_NOT_AVAILABLE(printSteuerPtrListe, ())
FENU_NOT_AVAILABLE(compareReferenzrechnung, ())
FENU_NOT_AVAILABLE(writeModuleInfo, ())
FENU_NOT_AVAILABLE(testSomething, ())
FENU_NOT_AVAILABLE(printBaseNaviTree, ())
FENU_NOT_AVAILABLE(printBaseModusNaviTree, ())
FENU_NOT_AVAILABLE(printToolsBaseNaviTree, ())
FENU_NOT_AVAILABLE(printToolsTree, ())
FENU_NOT_AVAILABLE(printNaviTree, ())
FENU_NOT_AVAILABLE(printRibbonIndexkeys, ())
FENU_NOT_AVAILABLE(testRenewSearchIndex, ())
FENU_NOT_AVAILABLE(formularTestPrepare, ())
FENU_NOT_AVAILABLE(runDidoVergleich, ())
FENU_NOT_AVAILABLE(CalcCompareGef, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_MOSS, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_ZM, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_USTVA, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_EUR, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_UST, ())
FENU_NOT_AVAILABLE(CalcCompareEUR_GST, ())
FENU_NOT_AVAILABLE(exportVaStReferenzData_Delete, ())
FENU_NOT_AVAILABLE_STEP(slotRegelmaessigBuchen, ())
FENU_NOT_AVAILABLE_STEP(slotErinnerungen, ())
FENU_NOT_AVAILABLE(slotRechnungenVerbuchen, ())
FENU_NOT_AVAILABLE(slotImportFromEst, (int))
FENU_NOT_AVAILABLE_STEP(cloudTimeout, (QNetworkReply*, QTimer*))
FENU_NOT_AVAILABLE_STEP(onCloudCreateUploadDone, (QString, QString, cloudFile))
FENU_NOT_AVAILABLE_STEP(showElsterStapelSuccessMessage, ())

// Form pages: the single-page forms wrap the page into a list for the viewer.
void vnFhoMainWindow::showViewerSeiten(declSlist<Identifikator>* idList, int, int)
{
    delete idList;
    // Least form: the form pages' viewer is not built yet.
    notAvailable("showViewerSeiten");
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
