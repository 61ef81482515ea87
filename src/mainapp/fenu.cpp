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
#include "kvoservices/message/message.h"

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
        // The client block of client management: the text stays empty.
        notAvailable("mandantText");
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
    notAvailable("specialAction");
}

void vnFhoMainWindow::updateToolbar()
{
    vnSteuerMainWindow::updateToolbar();
}

int vnFhoMainWindow::initManualBescheidDialogData(vnOptionsDict*)
{
    // 1 as the assessment record set-up answers.
    notAvailable("initManualBescheidDialogData");
    return 1;
}

bool vnFhoMainWindow::existImportBuchungen()
{
    // No booking import, so there are no imported bookings.
    notAvailable("existImportBuchungen");
    return false;
}

bool vnFhoMainWindow::loadFall(QString fallpfad)
{
    return LoadProject(fallpfad, 0, false) == 1;
}

void vnFhoMainWindow::notAvailable(const char* operation, const KvoServices::MessageText& sentence) const
{
    KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::") + QLatin1String(operation),
                                 const_cast<vnFhoMainWindow*>(this), sentence);
}

void vnFhoMainWindow::takeoverNotAvailable(const char* operation, const QString& path) const
{
    const KvoServices::MessageText sentence =
        path.isEmpty() ? KvoServices::MessageText()
                       : KvoServices::MessageText(QStringLiteral("Die Daten der Datei \"%1\" können in dieser "
                                                                 "Programmversion noch nicht übernommen werden."))
                             .arg(QDir::toNativeSeparators(path));
    notAvailable(operation, sentence);
}

void vnFhoMainWindow::startDueAuswahl(PROGRAM_MODE, QString path)
{
    takeoverNotAvailable("startDueAuswahl", path);
}

// Slots whose part is not built yet: each changes nothing and answers from
// the ledger of what is not built yet.
#define FENU_NOT_BUILT(name, params)  \
    void vnFhoMainWindow::name params \
    {                                 \
        notAvailable(#name);          \
    }

FENU_NOT_BUILT(UpdateHelpCenterFromMenu, ())
FENU_NOT_BUILT(showHelp, (QString))
FENU_NOT_BUILT(showHelp, (int))
FENU_NOT_BUILT(showVideo, (int, int))
FENU_NOT_BUILT(showAnlage, (int))
FENU_NOT_BUILT(getTreeNodeVisible, (QString, int&))
FENU_NOT_BUILT(fillAccounts, (QStringList*, QString, QString, int, bool))
FENU_NOT_BUILT(fillAccountClasses, (QStringList*, int, bool))
FENU_NOT_BUILT(addVisitedNode, (QString))
FENU_NOT_BUILT(removeVisitedNode, (QString))
FENU_NOT_BUILT(printTest, ())
FENU_NOT_BUILT(nextDlg, (NVOpenTyp))
FENU_NOT_BUILT(searchForAccount, (ulong&, QString, QString, QString, bool))
FENU_NOT_BUILT(showWorkshopDialog, ())
FENU_NOT_BUILT(showAntragDialog, ())
FENU_NOT_BUILT(showImportDialog, ())
FENU_NOT_BUILT(showBuchungshilfenDialog, ())
FENU_NOT_BUILT(showUebernahmeInDialog, ())
FENU_NOT_BUILT(showTolmCloudDialog, ())
FENU_NOT_BUILT(showSteuerAutomatikDialog, ())
FENU_NOT_BUILT(showFAQ, ())
FENU_NOT_BUILT(ensureFilter, (bool))
FENU_NOT_BUILT(backstageAction, (QString))
FENU_NOT_BUILT(slotDoAfterDatenuebernameDialog, ())
FENU_NOT_BUILT(jumpToBackstageOpenNew, ())
FENU_NOT_BUILT(callVideoBrowser, ())
FENU_NOT_BUILT(startOXU, (QString))
FENU_NOT_BUILT(checkOXUPending, (QString))
FENU_NOT_BUILT(startOXUEinrichtung, ())
FENU_NOT_BUILT(startAbrufEinrichtung, ())
FENU_NOT_BUILT(startBankingEinrichtung, ())
FENU_NOT_BUILT(startKvoRestoreBackupAssistent, (QString&))
FENU_NOT_BUILT(checkGuiAfterClose, (zWinDialog*))
FENU_NOT_BUILT(afterDialogClosed, (int, int, bool))
FENU_NOT_BUILT(countThemefilter, (int&))
FENU_NOT_BUILT(checkAfterDataSaved, (zWinDialog*))
FENU_NOT_BUILT(tolmcloudAction, (QString))
FENU_NOT_BUILT(closeCloudFile, ())
FENU_NOT_BUILT(moveOpenFileToCloud, (QString))
FENU_NOT_BUILT(moveOpenFileToLocalRechner, (QString))
FENU_NOT_BUILT(showCloudServerConfig, ())
FENU_NOT_BUILT(onCloudUserLoginStateChanged, ())
FENU_NOT_BUILT(showCloudRibbonFlyout, (QRect))
FENU_NOT_BUILT(logoutCloudStep1, ())
FENU_NOT_BUILT(logoutCloudStep2, ())
FENU_NOT_BUILT(toggleFormularDirekt, ())
FENU_NOT_BUILT(setEditingStatusForAllChildsToFilled, (QString))
FENU_NOT_BUILT(setEditingStatusForAllChildsToGeneratedOrVast, (QString))
FENU_NOT_BUILT(updateSteuerData, ())
FENU_NOT_BUILT(onNewsLoadStateChange, ())
FENU_NOT_BUILT(toggleTTGelesenState, (QString, QString))
FENU_NOT_BUILT(showOXUWerbung, ())
FENU_NOT_BUILT(showBankingWerbung, ())
FENU_NOT_BUILT(showBankingOverview, ())
FENU_NOT_BUILT(showElsterNichtMoeglich, ())
FENU_NOT_BUILT(showElsterInfo, ())
FENU_NOT_BUILT(showElsterInfoGatte, ())
FENU_NOT_BUILT(showElsterSendebericht, (int))
FENU_NOT_BUILT(showElsterStapel, ())
FENU_NOT_BUILT(exportMBVD, ())
FENU_NOT_BUILT(getBookingsFromKontolupe, ())
FENU_NOT_BUILT(showRechnungDetails, (int))
FENU_NOT_BUILT(showPrintDialog, (QString))
FENU_NOT_BUILT(hideBackStage, ())
FENU_NOT_BUILT(slot_showFirstPlausi, ())
FENU_NOT_BUILT(uebernahmeAusEUR, (int, QString, bool))
FENU_NOT_BUILT(uebernahmeAusEURfuerMOSS, ())
FENU_NOT_BUILT(festschreibungsdatumSetzenNachUstVA, (int, int, bool))
FENU_NOT_BUILT(bearbeiten_activated, (int))
FENU_NOT_BUILT(doRegelmaessigBuchenAfterLoad, ())
FENU_NOT_BUILT(musterbriefe_activated, (int))
FENU_NOT_BUILT(musterbriefe_activated, (int, int))
FENU_NOT_BUILT(initToolbar, (ulong, ViewerType))
FENU_NOT_BUILT(buildToolbar, (ulong, ViewerType))
FENU_NOT_BUILT(makeToolbar, (ulong, ViewerType))
FENU_NOT_BUILT(incCurrentFont, ())
FENU_NOT_BUILT(decCurrentFont, ())
FENU_NOT_BUILT(resetCurrentFont, ())
FENU_NOT_BUILT(setFarbschema, (int))
FENU_NOT_BUILT(openDBViewer, ())
FENU_NOT_BUILT(openDialogNachPlanspiel, (QString))
FENU_NOT_BUILT(openKalender, (BesitzerType))
FENU_NOT_BUILT(setTermine, ())
FENU_NOT_BUILT(slot_openVorgTermin, ())
FENU_NOT_BUILT(slot_openIndiTermin, ())
FENU_NOT_BUILT(importFromOtherPrograms, (int))
FENU_NOT_BUILT(exportToOtherPrograms, (int))
FENU_NOT_BUILT(TrennenZusammenfuehrenHeirat, ())
FENU_NOT_BUILT(TrennenZusammenfuehrenHeirat_Akt, ())
FENU_NOT_BUILT(exportElsterDataToJSON, ())
FENU_NOT_BUILT(exportStpfl, ())
FENU_NOT_BUILT(exportEhegatte, ())
FENU_NOT_BUILT(importEhegatte, ())
FENU_NOT_BUILT(importQLHWebPortal, ())
FENU_NOT_BUILT(exportQLHWebPortal, ())
FENU_NOT_BUILT(bmgQLHWebPortal, ())
FENU_NOT_BUILT(openIbanRechner, ())
FENU_NOT_BUILT(exportElsterPDFStpfl, ())
FENU_NOT_BUILT(exportElsterPDFGatte, ())
FENU_NOT_BUILT(importSteuerbescheidFromFile, ())
FENU_NOT_BUILT(importSteuerbescheidJSONFromFile, ())
FENU_NOT_BUILT(exportSteuerbescheidJSONFromFile, ())
FENU_NOT_BUILT(exportElsterPDF, (BesitzerType))
FENU_NOT_BUILT(exportBuchungenToCSV, (int))
FENU_NOT_BUILT(loadMusterfall, ())
FENU_NOT_BUILT(resetMusterfall, ())
FENU_NOT_BUILT(importEurTeil, ())
FENU_NOT_BUILT(askForSaveAfterDUE, ())
FENU_NOT_BUILT(speichernFrageAfterDatenuebernameDialog, ())
FENU_NOT_BUILT(slotDoAfterLaden, ())
FENU_NOT_BUILT(deleteFileAfterDue, ())
FENU_NOT_BUILT(exportReferenzrechnung, ())
FENU_NOT_BUILT(exportVaStReferenzData, ())
FENU_NOT_BUILT(exportReferenzSearchResult, ())
FENU_NOT_BUILT(checkResourcen, ())
FENU_NOT_BUILT(debugHistory, (int))
FENU_NOT_BUILT(verifyBuchungen, ())
FENU_NOT_BUILT(checkELSTERBescheid, ())
FENU_NOT_BUILT(showGetSteuerPtrVarListDlg, ())
FENU_NOT_BUILT(showSteuerberechnungVarListDlg, ())
FENU_NOT_BUILT(showVarListDlg, (int))
FENU_NOT_BUILT(openDialogFromClipboardByPath, ())
FENU_NOT_BUILT(openDialogFromClipboardByResourceId, ())
FENU_NOT_BUILT(printSteuerPtrListe, ())
FENU_NOT_BUILT(compareReferenzrechnung, ())
FENU_NOT_BUILT(writeModuleInfo, ())
FENU_NOT_BUILT(testSomething, ())
FENU_NOT_BUILT(printBaseNaviTree, ())
FENU_NOT_BUILT(printBaseModusNaviTree, ())
FENU_NOT_BUILT(printToolsBaseNaviTree, ())
FENU_NOT_BUILT(printToolsTree, ())
FENU_NOT_BUILT(printNaviTree, ())
FENU_NOT_BUILT(printRibbonIndexkeys, ())
FENU_NOT_BUILT(testRenewSearchIndex, ())
FENU_NOT_BUILT(formularTestPrepare, ())
FENU_NOT_BUILT(runDidoVergleich, ())
FENU_NOT_BUILT(CalcCompareGef, ())
FENU_NOT_BUILT(CalcCompareEUR_MOSS, ())
FENU_NOT_BUILT(CalcCompareEUR_ZM, ())
FENU_NOT_BUILT(CalcCompareEUR_USTVA, ())
FENU_NOT_BUILT(CalcCompareEUR_EUR, ())
FENU_NOT_BUILT(CalcCompareEUR_UST, ())
FENU_NOT_BUILT(CalcCompareEUR_GST, ())
FENU_NOT_BUILT(exportVaStReferenzData_Delete, ())
FENU_NOT_BUILT(slotRegelmaessigBuchen, ())
FENU_NOT_BUILT(slotErinnerungen, ())
FENU_NOT_BUILT(slotRechnungenVerbuchen, ())
FENU_NOT_BUILT(slotImportFromEst, (int))
FENU_NOT_BUILT(cloudTimeout, (QNetworkReply*, QTimer*))
FENU_NOT_BUILT(onCloudCreateUploadDone, (QString, QString, cloudFile))
FENU_NOT_BUILT(showElsterStapelSuccessMessage, ())

// Form pages: the single-page forms wrap the page into a list for the viewer.
void vnFhoMainWindow::showViewerSeiten(declSlist<Identifikator>* idList, int, int)
{
    delete idList;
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
