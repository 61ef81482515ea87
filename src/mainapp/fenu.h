#pragma once

#include "core/cloud/cloudfile.h"
#include "core/containers/declslist.h"
#include "core/model/besitzertype.h"
#include "core/model/identifikator.h"
#include "core/project/programmode.h"
#include "gui/mainwindow/viewertype.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "gui/navigation/nvopentyp.h"
#include "services/commands/stringcommandarg.h"
#include "services/notavailable/notavailable.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

class CommandRouteTable;
class FenuIni;
class HortelParameter;
class HortelProjectInfo;
class HortelProjectInfoInfoCollection;
class OpenDialog;
class QNetworkReply;
class QTimer;
class KVO_StartCenter;
class vnCalendarDialog;
class vnImportTree;
class vnImportTreeDialog;
class vnOptionsDict;
class vnToolbarOverlay;
class zWinDialog;
namespace KVO {
class NewsManager;
}

// The program's one main window and the application's common main widget:
// the hub that every part of the program reaches by command events, text
// commands and calls of its slots by name.
class vnFhoMainWindow : public vnSteuerMainWindow
{
    Q_OBJECT
    friend class BackstageCommands;
    friend class OpenCommands;
    Q_PROPERTY(int plhmode READ isPLHMode)
    Q_PROPERTY(bool plhconnect READ isPLHConnected)
    Q_PROPERTY(QString MandantText READ getMandantText)
    Q_PROPERTY(int isPlanspielModusActive READ isPlanspielModusActive)

public:
    vnFhoMainWindow(QWidget* parent, Qt::WindowFlags flags);
    ~vnFhoMainWindow() override;

    QWidget* asWidget() { return this; }
    void deleteImportTree();
    // The sample case of the mode in the save folder or the program's home
    // folder; only the cash-basis profit (0x200) has one, every other mode
    // an empty path.
    static QString musterFallDateiname(PROGRAM_MODE mode, const bool& inSaveDir);
    // Whether that sample case exists.
    bool fileExists(PROGRAM_MODE mode, const bool& inSaveDir) const;

    // Life cycle of the window for a program mode (fenuinit.cpp). Clean-up
    // stages: 0 the window closes, 1 after a mode switch, 2 before it; keep
    // spares auto-save, lock file, temporary files, settings and bookings.
    void init();
    virtual void createMainNaviView();
    void resetModeSelectionState();
    void cleanUpStage(int stage, bool keep);
    void destroyViewController();
    // Starts the mode selection anew (kind 0 of handelModiSelection with
    // value and keep as its start flag); without keep auto-save and lock
    // file are cleaned up first.
    void restartModeSelection(bool value, bool keep) override;
    // 1 keeps the program running.
    int prepareQuitWithoutInteraction() override;
    virtual void refreshAfterRebuild();

    // Program modes (fenumodi.cpp). switchModeTo enters a mode: one mode bit
    // the edition offers, not the current one outside client management;
    // a nonzero flag keeps what cleanUpStage's keep keeps. False: refused,
    // nothing changed.
    virtual bool switchModeTo(PROGRAM_MODE mode, int flag);
    // Reopens the case of the path, else the last case: -1 cancelled at the
    // save question, 1 the program switched into the case's mode, else 0.
    virtual int reloadLastProject(const QString& path);
    // Opens the file handed over by the mode selection, else the most recent
    // case, as the recent-project menu opens a path.
    void reopenHandedOverCase();

    // Whether the help-association connector is told that the program ends:
    // not while the patch file's "DoPatch" names a patch of it ("PLH").
    static bool plhExitSignalWanted(const QString& patchIni);

    // Program modes and links to other programs.
    bool isPLHMode() const;
    bool isMVMode() const;
    bool isPLHConnected() const;
    QString getMandantText() const;
    int isPlanspielModusActive() const { return m_planspielModusActive ? 1 : 0; }
    virtual bool isPlanspielModus() const { return m_planspielModusActive; }

    Q_INVOKABLE int handelModiSelection(ulong level, ulong cmd, int startUp = -1, int MandantenModus_ = 0);

    // Window messages (fenuwindowmessages.cpp): the framework's own, and the
    // registered ones of a second start, the client management and the
    // help-association connector.
    int dispatch(vnEvent* evt) override;
    int handleSettingChange(vnEvent* evt) override;
    // The auto-save step of each tick of the auto-save clock.
    void autoSaveTick();
    void checkDelayLoadDlls();
    void dllCheckTest(const QString& name);
    // The view controller's default viewer (when there is a controller).
    virtual void selectDefaultViewer(const bool& value);
    virtual void afterDialogClosed(int childId, int windowMode, bool flag);

    // Developer test harness (fenutest.cpp).
    virtual int runRegressionTests(QStringList& cases, vnCommonMainWindow* window, FenuIni* ini,
                                   HortelParameter* parameters);
    virtual int runAutoTest(HortelParameter* parameters);

    // Numeric commands (fenucmd.cpp, fenucmd2.cpp). command is the entry of
    // every command: commandFirst, then the input-dialog ids, then the
    // window's own switch, then the base class. Results: 1 handled, 0 not
    // handled, 42 dropped because the open input dialog did not give way.
    int command(vnCommandEvt* evt) override;
    int commandFirst(vnCommandEvt* evt) override;
    // Tool and overview dialogs; 0 when the id is no tool's.
    int Aufruf_von_Tools(vnCommandEvt* evt);
    // Commands 3020 to 3022 of the planning mode (command 0: the event's id).
    int endPlanspielModus(vnCommandEvt* evt, int command);

    // Refresh of ribbon, toolbar and start page after a change of mode or
    // case: updateGui(22), then refreshToolbarAndStartPage. The toolbar
    // shows the tab; without the toolbar component the ribbon or start-page
    // component runs the start-page operation ("showBackStage" or
    // "closeBackStage"); without any of them the assertion is logged with the
    // caller's source and line.
    void refreshStartPage(int tab, const char* startPageOperation, const char* source, int line);
    void refreshToolbarAndStartPage(int tab, const char* startPageOperation, const char* source, int line);

    // Case files: load (fenuio.cpp), password (fenuiopassword.cpp), save
    // (fenuiosave.cpp) and the recent-project list (fenuiorecent.cpp).
    int LoadProject(const QString& path, int unused, bool batch) override;
    int loadProjectDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                      int flags) override;
    virtual void refreshAfterProjectChange(int full);
    void refreshProjectData(int full);
    int launchFabuDueassi(QWidget* parent, int value, const QString& caseName);
    int checkCasePassword(int) override;
    int save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name) override;
    int saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset) override;
    int saveProjectDB(const QString& path, int slot) override;
    int saveProjectToFile(const QString& path) override;
    QString defaultSaveAsName(ProjektIndex slot);
    bool askForSave() override;
    int updateLastProject(const QString& path) override;
    int MenuLastProject(vnCommandEvt* evt) override;
    void MenuLastProject_AfterLadenDB(int value) override;

    // Operations of other parts of the window that the case files call
    // (fenuioservices.cpp).
    virtual bool toggleFormViewer();
    virtual bool checkPlanspielModus(bool silent);
    virtual void resetCaseState(bool first, bool second);
    virtual int resetDefaultViewer(bool select);
    virtual void queueRegularBookingsAfterLoad();
    virtual void buildMenu();
    void makeToolbarByModi(int flags);
    bool isPLHConnectedOrMVMode() const;
    QString mandantText() const;
    int doAfterDueLoad(int kind, PROGRAM_MODE fileMode, PROGRAM_MODE currentMode, const QString& path);
    int doDatenuebernahme(const QString& path);
    // Asks where to start the guide and starts it (without a question when
    // "Private"/"switchLotseOhneFrage" is set).
    virtual void startLotse(bool flag);

    // Opening a case from a command or a path (fenuopen.cpp). fOpen is the
    // open command (1315, 3061): 1 done or cancelled, 0 failed; the slot is
    // always the active one.
    int fOpen(vnCommandEvt* evt, int unused, ProjektIndex slot, int noRecent, const QString& text);
    bool openProjectByPath(const QString& path) override;
    int fOpenNormal(vnCommandEvt* evt, int value, ProjektIndex slot, int flag, const QString& text) override;
    void resetProject() override;
    // The end of an open or takeover command that was cancelled or done:
    // after 1315, 1338 and 1339 the case state is reset (command 1314).
    void finishOpenCommand(vnCommandEvt* evt);
    void finishDueCommand(vnCommandEvt* evt);
    void postResetAfterDueCommand(vnCommandEvt* evt);

    // The open dialog (kind 0 open, 1 takeover, 2 sample cases) for the mode,
    // window-modal, in place of one shown before; at the "Computer" page
    // when asked.
    void showOpenDialog(PROGRAM_MODE mode, int kind, bool atComputerPage);

signals:
    void logoutCloudStep1Finished();
    void signal_setMandantText(QString text);
    void signal_rebuildNaviView();
    void filterChanged();
    void dueFileDlgCancled();
    void schnelleDatenUebernahme(KvoCommandID cmdID, KvoServices::StringCommandArg fileName);
    void modeAboutToChanged(PROGRAM_MODE mode);
    void dateiClosed();
    void recentCloudFileDownloaded();
    void recentLocalFileUploaded();
    void localFileMovedToCloud();

public slots:
    void doAfterShowMainWindow() override;
    void appTimerTimeout();

    // Help, videos, form pages and navigation.
    void UpdateHelpCenterFromMenu();
    void showHelp(QString topic);
    void showHelp(int id);
    void showVideo(int id, int needCD = -1);
    void showAnlage(int anlId);
    void showViewerSeiten(declSlist<Identifikator>* idList, int viewertype, int p_cmdId = 0);
    void showViewerSeite(Identifikator* id, int viewertype, int p_cmdId = 0);
    void showViewerSeite(Identifikator id, int viewertype, int p_cmdId = 0);
    void showViewerSeite(QString path, int viewertype, int p_cmdId = 0);
    void getTreeNodeVisible(QString dlgPath, int& erg);
    void fillAccounts(QStringList* accountList, QString von, QString bis, int filter, bool onlyActive);
    void fillAccountClasses(QStringList* accountList, int filter, bool onlyActive);
    void addVisitedNode(QString dataPath);
    void removeVisitedNode(QString dataPath);
    void printTest();
    void nextDlg(NVOpenTyp step);
    void searchForAccount(ulong& kontonummer, QString text, QString where, QString method, bool nextMatch);
    void showWorkshopDialog();
    void showAntragDialog();
    void showImportDialog();
    void showBuchungshilfenDialog();
    void showUebernahmeInDialog();
    void showTolmCloudDialog();
    void showSteuerAutomatikDialog();
    void showFAQ();
    void ensureFilter(bool updateNavi = false);

    // Text commands (the start page's: fenubackstage.cpp).
    void backstageAction(QString command);
    void specialAction(const QString& name) override;

    // Data takeover.
    void startDueAuswahl(PROGRAM_MODE modi, QString fall);
    void slotDoAfterDatenuebernameDialog();

    // Start page.
    void jumpToBackstageOpenNew();
    void showBackStage();
    void showBackStageQueued();
    void closeBackStage(QString otherDlgPath = QString()) override;

    // Filing and service wizards.
    void callVideoBrowser();
    void startOXU(QString p_person);
    void checkOXUPending(QString p_person);
    void startOXUEinrichtung();
    void startAbrufEinrichtung();
    void startBankingEinrichtung();
    void startKvoRestoreBackupAssistent(QString& fallpfad);

    // Window hooks.
    virtual void checkGuiAfterClose(zWinDialog* dialog);
    void countThemefilter(int& count);
    void checkAfterDataSaved(zWinDialog* dialog);

    // Online case storage.
    void tolmcloudAction(QString command);
    void closeCloudFile();
    void moveOpenFileToCloud(QString path);
    void moveOpenFileToLocalRechner(QString path);
    void showCloudServerConfig();
    void onCloudUserLoginStateChanged();
    void showCloudRibbonFlyout(QRect p_tolmWebRibbonRect);
    void logoutCloudStep1();
    void logoutCloudStep2();

    void setMainCaption() override;

    // Service slots.
    void toggleFormularDirekt();
    void setEditingStatusForAllChildsToFilled(QString p_dlgpath);
    void setEditingStatusForAllChildsToGeneratedOrVast(QString p_dlgpath);
    void updateSteuerData();
    void onNewsLoadStateChange();
    void toggleTTGelesenState(QString varname, QString dbPath = QString());
    void showOXUWerbung();
    void showBankingWerbung();
    void showBankingOverview();
    void showElsterNichtMoeglich();
    void showElsterInfo();
    void showElsterInfoGatte();
    void showElsterSendebericht(int i);
    void showElsterStapel();
    void exportMBVD();
    void getBookingsFromKontolupe();
    int initManualBescheidDialogData(vnOptionsDict* optionData);
    void showRechnungDetails(int id);
    void showPrintDialog(QString p_owner);
    void hideBackStage();
    void slot_showFirstPlausi();

    // Edit menu and bookings.
    void uebernahmeAusEUR(int cmd, QString dlgpath, bool p_embeded = false);
    void uebernahmeAusEURfuerMOSS();
    void festschreibungsdatumSetzenNachUstVA(int monat, int quartal, bool mode_va);
    void bearbeiten_activated(int id);
    void doRegelmaessigBuchenAfterLoad();

    // Program modes, menus and toolbars.
    virtual void slotHandleModiSelection(PROGRAM_MODE modi, ulong command, QString startcode = QString());
    void musterbriefe_activated(int id);
    void musterbriefe_activated(int id, int kind);
    void initToolbar(ulong flags, ViewerType vt = NoViewer);
    void buildToolbar(ulong flags, ViewerType vt = NoViewer);
    void makeToolbar(ulong flags, ViewerType vt = NoViewer);
    void updateToolbar() override;

    // Fonts and colours.
    void incCurrentFont();
    void decCurrentFont();
    void resetCurrentFont();
    void setFarbschema(int schema);

    // Views and calendar.
    void openDBViewer();
    void openDialogNachPlanspiel(QString dlgPath);
    void openKalender(BesitzerType bt);
    void setTermine();
    void slot_openVorgTermin();
    void slot_openIndiTermin();

    // Case files, imports and exports.
    void importFromOtherPrograms(int id);
    void exportToOtherPrograms(int id);
    void TrennenZusammenfuehrenHeirat();
    void TrennenZusammenfuehrenHeirat_Akt();
    void exportElsterDataToJSON();
    void exportStpfl();
    void exportEhegatte();
    void importEhegatte();
    void importQLHWebPortal();
    void exportQLHWebPortal();
    void bmgQLHWebPortal();
    void openIbanRechner();
    void exportElsterPDFStpfl();
    void exportElsterPDFGatte();
    void importSteuerbescheidFromFile();
    void importSteuerbescheidJSONFromFile();
    void exportSteuerbescheidJSONFromFile();
    void exportElsterPDF(BesitzerType p_besitzer);
    bool existImportBuchungen();
    bool loadFall(QString fallpfad);
    void exportBuchungenToCSV(int id);
    void loadMusterfall();
    void resetMusterfall();
    void importEurTeil();

    // Data takeover follow-ups.
    void askForSaveAfterDUE();
    void speichernFrageAfterDatenuebernameDialog();
    void slotDoAfterLaden();
    void deleteFileAfterDue();

    // Developer test harness.
    void exportReferenzrechnung();
    void exportVaStReferenzData();
    void exportReferenzSearchResult();
    void checkResourcen();
    void debugHistory(int cmd);
    void verifyBuchungen();
    void checkELSTERBescheid();
    void showGetSteuerPtrVarListDlg();
    void showSteuerberechnungVarListDlg();
    void showVarListDlg(int art);
    void openDialogFromClipboardByPath();
    void openDialogFromClipboardByResourceId();
    void printSteuerPtrListe();
    void compareReferenzrechnung();
    void writeModuleInfo();
    void testSomething();
    void printBaseNaviTree();
    void printBaseModusNaviTree();
    void printToolsBaseNaviTree();
    void printToolsTree();
    void printNaviTree();
    void printRibbonIndexkeys();
    void testRenewSearchIndex();
    void formularTestPrepare();
    void runDidoVergleich();
    void CalcCompareGef();
    void CalcCompareEUR_MOSS();
    void CalcCompareEUR_ZM();
    void CalcCompareEUR_USTVA();
    void CalcCompareEUR_EUR();
    void CalcCompareEUR_UST();
    void CalcCompareEUR_GST();
    void exportVaStReferenzData_Delete();

protected:
    // The GUI update event (1101) and the check after a dialog closed (1102),
    // fenuguiupdate.cpp.
    void customEvent(QEvent* event) override;

protected slots:
    void slotRegelmaessigBuchen();
    void slotErinnerungen();
    void slotRechnungenVerbuchen();
    void slotImportFromEst(int id);

private slots:
    void cloudTimeout(QNetworkReply* reply, QTimer* timer);
    void onCloudCreateUploadDone(QString p_localFilePath, QString p_cloudSaveName, cloudFile p_cloudFileInfo);
    void resendCallPersDatenUpdateGuiEvent();
    void showElsterStapelSuccessMessage();

private:
    // The refresh of ribbon, toolbar and start centre after a load; the
    // takeover variant first closes the start centre.
    void refreshRibbonAfterLoad(bool afterTakeover);
    // The load's earlier-year routes by the file's mode: 1 or 0 when the route
    // ended the load, -1 when the load goes on.
    int routeEarlierYearFile(const HortelProjectInfo& info, const QString& path);
    // The developer I/O test's reduced load.
    int loadProjectForIoTest(const QString& path, bool batch);
    // The final steps of a load (view, ribbon, start centre, bookings).
    void finishLoad(int result, bool batch);
    // Takes the earlier case just loaded over into a new case.
    int takeOverLoadedEarlierCase(const QString& path, HortelProjectInfoInfoCollection& infos);
    // The save's hand-over to save-as.
    int saveAsCalledBySave(ProjektIndex slot, int noRecent, const QString& name);
    // Locks the case file just opened; when another program holds it, the
    // case opens write-protected and the user is told who holds it.
    void lockOpenedCaseFile(const QString& path);
    // Asks what to do when the case file changed on disk since it was read:
    // overwrite (Replace), save under another name (Save) or nothing (Cancel).
    int askAboutChangedCaseFile();
    // The message of a case file another program holds locked.
    QString lockedText() const;

    // A function of a part of the program that is not built yet was asked
    // for: KvoServices::vn_notAvailable with this window as the parent. The
    // caller changes nothing and answers "did not happen".
    // notAvailable for a step of a life-cycle operation whose part is not
    // built yet: the log only.
    void stepNotAvailable(const char* step) const
    {
        notAvailable(step, KvoServices::NotAvailableNotice::LogOnly);
    }
    // notAvailable for a takeover from the file: the user learns which file
    // was not taken over.
    void takeoverNotAvailable(const char* operation, const QString& path) const;
    void notAvailable(const char* operation,
                      KvoServices::NotAvailableNotice notice = KvoServices::NotAvailableNotice::TellUser,
                      const KvoServices::MessageText& sentence = KvoServices::MessageText()) const;

    // The view controller's answer to a view command; without a controller
    // an assertion (of that line of the first-chance switch) and 1.
    int viewControllerCommand(vnCommandEvt* evt, int line);
    int commandFirstByRange(vnCommandEvt* evt);
    static const CommandRouteTable& ownCommandRoutes();
    static const CommandRouteTable& firstChanceRoutes();

    int m_editMenuFlag = 0;
    bool m_planspielModusActive = false;
    QPointer<OpenDialog> m_openDialog;
    QPointer<vnToolbarOverlay> m_toolbarOverlay;
    QPointer<KVO_StartCenter> m_StartCenter;
    vnImportTreeDialog* m_importTreeDialog = nullptr;
    vnImportTree* m_importTree = nullptr;
    bool m_cloudLogoutPending = false;
    bool m_modiSelFromStart = false;
    PROGRAM_MODE m_modiSelMode = PROGRAM_MODE(0);
    PROGRAM_MODE m_modiSelPrevMode = PROGRAM_MODE(0);
    bool m_modiSelShow = false;
    int m_modiSelMainFilter = -1;
    int m_modiSelSubFilter = -1;
    int m_modiSelFreibetrag = 0;
    int m_xmlImportState = 0;
    QPointer<vnCalendarDialog> m_calendarWindow;
    bool m_caseFromTakeover = false;
    // A save-as without the recent list writes a copy: the case keeps its
    // name, its lock, its status and its file stamp.
    bool m_savingCopy = false;
    KVO::NewsManager* m_newsManager = nullptr;

    // Steps of the mode selection (fenumodi.cpp).
    void resetModeSelectionStep(bool fromStart, bool show, ProjektIndex slot);
    int startSelectionStep(int fourth);
    int modeChosenStep(ulong value, int startUp);
    int actionChosenStep(ulong action, int startUp, int fourth);
    int performSwitchStep(ulong value);
    int startModeSelectionForRibbon(ulong value);
    int continueConnectorStart();
    int runCaseStartWizard();
    void rememberCaseFilters();
    void prepareNewCase(ulong action);
    void storeCaseStartInfo();
    // Switches to the mode; when that is refused the mode before stays.
    void enterMode(PROGRAM_MODE mode, int flag);
    void giveSavedFiltersToCase();
    // True when the connector's pending action 1 (new case) ran.
    bool applyPlhStartAction();
    void exchangePlhPersData(int direction);
    void refreshForOpenCase();
    // False when the user cancelled or the save failed.
    bool saveBeforeModeStart();
    // False when the handed-over file's password was refused.
    bool askHandedOverCasePassword();
    // False (with a log line, a message and the hand-over emptied) for a mode
    // that is not one mode bit the edition offers.
    bool acceptsRequestedMode(PROGRAM_MODE mode);
    void startActionInMode(PROGRAM_MODE modi, ulong command);
    void startActionInSameMode(ulong command);
    bool isBackStageActive() const;
    bool m_modiSelInProgress = false;
};

// The navigation mode (option "NaviMode") is 8.
bool isNaviMode8();
