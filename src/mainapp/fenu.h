#pragma once

#include "core/cloud/cloudfile.h"
#include "core/containers/declslist.h"
#include "core/model/besitzertype.h"
#include "core/model/identifikator.h"
#include "core/project/programmode.h"
#include "gui/viewer/viewertype.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "gui/navigation/nvopentyp.h"
#include "kvoservices/commands/stringcommandarg.h"
#include "mainapp/caseexitgate.h"

#include <QRect>
#include <QStringList>

#include <memory>

class FenuIni;
class HortelParameter;
class HortelProjectInfoInfoCollection;
class QNetworkReply;
class QTimer;
class vnFhoMainWindowPrivate;
class vnImportTree;
class vnImportTreeDialog;
class vnOptionsDict;
class zWinDialog;
namespace KvoServices {
class MessageText;
}
namespace KVO {
class BookingFactory;
class TolmBankingPlugin;
class filterList;
class Wizard;
}

// The program's one main window and the application's common main widget:
// the hub that every part of the program reaches by command events, text
// commands and calls of its slots by name. Every operation the system names
// is here, as a short forwarder (fenu.cpp) to the plain class of its area
// (mode selection, case files, command routing, life cycle, GUI updates,
// window messages, planning mode); fenu_p.h holds the areas that keep state.
// An operation whose part is not built yet answers from the ledger of what
// is not built yet (fenunotbuilt.cpp).
class vnFhoMainWindow : public vnSteuerMainWindow
{
    Q_OBJECT
    Q_PROPERTY(int plhmode READ isPLHMode)
    Q_PROPERTY(bool plhconnect READ isPLHConnected)
    Q_PROPERTY(QString MandantText READ mandantText)
    Q_PROPERTY(bool isPlanspielModusActive READ isPlanspielModusActive)

public:
    vnFhoMainWindow(QWidget* parent, Qt::WindowFlags flags);
    ~vnFhoMainWindow() override;

    QWidget* asWidget() { return this; }
    // The factory's plug-in of the type when it is the banking plug-in; null
    // otherwise.
    static KVO::TolmBankingPlugin* getTolmBankingPlugin(const KVO::BookingFactory* factory, int type);
    void deleteImportTree();
    // The booking imports (BookingImports, fenuimpo): the tree of imported
    // bookings the window owns, the XML bookings, the dialog "Zuordnung der
    // Buchungen" and the bank and home-finance routes.
    vnImportTree* getImportTree() override;
    bool importXmlBuchungen(int id);
    int showImportTreeDialog(int id);
    int saveImportAsXml(int& id);
    int runImportWizzard(int id);
    // The imports of the extension modules: 29 the receipt collector, 40 the
    // household mini-jobs, 41 the co-payments.
    void runZusatzmodulImport(int id);
    // The sample case of the mode in the save folder or the program's home
    // folder; only the cash-basis profit (EUE) has one, every other mode
    // an empty path.
    static QString musterFallDateiname(PROGRAM_MODE mode, const bool& inSaveDir);
    // Whether that sample case exists.
    bool fileExists(PROGRAM_MODE mode, const bool& inSaveDir) const;

    // Life cycle of the window for a program mode (WindowLifeCycle). Clean-up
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
    void restartModeSelection(const CasePassage& passage, bool value, bool keep) override;
    // 1 keeps the program running.
    int prepareQuitWithoutInteraction() override;
    virtual void refreshAfterRebuild();

    // Program modes (ModeSelection). switchModeTo enters a mode: one mode bit
    // the edition offers, not the current one outside client management;
    // a nonzero flag keeps what cleanUpStage's keep keeps. False: refused,
    // nothing changed. The switch ends the open case: only on a passage.
    virtual bool switchModeTo(const CasePassage& passage, PROGRAM_MODE mode, int flag);
    // The entry points of the module libraries (ModuleLibraries), the
    // first step of every mode switch; always true.
    virtual bool initModuleLibraries();
    // Reopens the case of the path, else the last case: -1 cancelled at the
    // save question, 1 the program switched into the case's mode, else 0.
    virtual int reloadLastProject(const QString& path);
    // Opens the file handed over by the mode selection, else the most recent
    // case, as the recent-project menu opens a path.
    void reopenHandedOverCase();
    // The computation is made anew, too.
    void caseChangedOutsideForms() override;

    // Whether the help-association connector is told that the program ends:
    // not while the patch file's "DoPatch" names a patch of it ("PLH").
    static bool plhExitSignalWanted(const QString& patchIni);

    // Program modes and links to other programs.
    bool isPLHMode() const;
    bool isMVMode() const;
    bool isPLHConnected() const;
    bool isPlanspielModusActive() const;
    virtual bool isPlanspielModus() const;

    // A step of the mode selection on the passage of the command that runs it.
    int handelModiSelection(const CasePassage& passage, ulong level, ulong cmd, int startUp, int MandantenModus_);
    // The same called by name: it passes the case gate itself first
    // (nothing happens when the user stays with the case).
    Q_INVOKABLE int handelModiSelection(ulong level, ulong cmd, int startUp = -1, int MandantenModus_ = 0);

    // Window messages (WindowMessageDispatcher): the framework's own, and the
    // registered ones of a second start, the client management and the
    // help-association connector.
    int dispatch(vnEvent* evt) override;
    int handleSettingChange(vnEvent* evt) override;
    // Message 28 (the application became active or inactive); another
    // message is logged as an assertion. The base's answer either way.
    long handleActivateApp(vnEvent* evt) override;
    // The auto-save step of each tick of the auto-save clock.
    void autoSaveTick();
    void checkDelayLoadDlls();
    void dllCheckTest(const QString& name);
    // The view controller's default viewer (when there is a controller).
    virtual void selectDefaultViewer(const bool& value);
    virtual void afterDialogClosed(int childId, int windowMode, bool flag);

    // Developer test runs (src/mainapp/fenutest, docs/harness.md): the
    // cases of the start parameters and the regression run, the automated
    // test run. The window and the ini file are not read: the cases load in
    // this window, and the last case is kept by CaseHandOver.
    int runRegressionTests(QStringList& cases, vnCommonMainWindow* window, FenuIni* ini,
                           HortelParameter* parameters) override;
    int runAutoTest(HortelParameter* parameters) override;
    // The form entry: request 0 brings navigation, viewer and toolbar up to
    // date (before the test runs' event loops); the form-entry pages' ids
    // are not built yet (the ledger answers). The last two are not read.
    virtual void openFormEntryDialog(int request, int, int);

    // Numeric commands (CommandRouting). command is the entry of every
    // command: commandFirst, then the input-dialog ids, then the window's own
    // switch, then the base class. Results: 1 handled, 0 not handled, 42
    // dropped because the open input dialog did not give way.
    int command(vnCommandEvt* evt) override;
    int commandFirst(vnCommandEvt* evt) override;
    // Tool and overview dialogs; 0 when the id is no tool's.
    int Aufruf_von_Tools(vnCommandEvt* evt);
    // New receipts for the active case wait in the tax office's inbox.
    virtual bool checkNewAstBelegeWithoutLogin();
    // Root dialogs open whether or not a case was opened.
    bool isRootDialogAllowed() const override;
    // The planning mode's commands (CommandId::PlanningMode; command 0: the
    // event's id).
    int endPlanspielModus(vnCommandEvt* evt, int command);

    // Refresh of ribbon, toolbar and start page after a change of mode or
    // case: updateGui(22), then refreshToolbarAndStartPage. The toolbar
    // shows the tab; without the toolbar component the ribbon or start-page
    // component runs the start-page operation ("showBackStage" or
    // "closeBackStage"); without any of them the assertion is logged with the
    // caller's source and line.
    void refreshStartPage(int tab, const char* startPageOperation, const char* source, int line);
    void refreshToolbarAndStartPage(int tab, const char* startPageOperation, const char* source, int line);
    // The second half of that refresh: the toolbar shows the tab, or the
    // start-page operation runs, or the assertion is logged.
    void showTabOrStartPage(int tab, const char* startPageOperation, const char* source, int line);
    // The ribbon's toolbar shows the tabs: its component is on and its view
    // exists. While the program has no toolbar view, the start page is
    // shown and closed by the window's start-page operations instead.
    static bool toolbarShowsTabs();
    // A widget by its object name: the main widget's child, else a window
    // of the application (gui/util/findwidgetbyname.h).
    QWidget* findWidgetByName(const QString& name, Qt::FindChildOptions options) const;
    // The anchor of a toolbar fly-out: the control of that name in the
    // toolbar (second product line) or the ribbon, else the main window.
    QObject* findToolbarControl(const QString& name);

    // Case files: load (CaseLoad), password (CasePasswordCheck), save
    // (CaseSave) and the recent-project list (RecentCases).
    int LoadProject(const CasePassage& passage, const QString& path, int unused, bool batch) override;
    int loadProjectDB(const CasePassage& passage, const QString& path, int slot, int importMode,
                      HortelProjectInfoInfoCollection* infos, int flags) override;
    virtual void refreshAfterProjectChange(int full);
    void refreshProjectData(int full);
    int launchFabuDueassi(QWidget* parent, int value, const QString& caseName);

    // E-filing (FilingEntryPoints).
    // Whether the owner may file through the user account; if not, a box
    // says why and offers the ELSTER filing.
    bool checkOXUPossible(BesitzerType owner);
    // A new wizard of the kind (1 e-filing, 3 batch e-filing, 4 user
    // account; 0 the assessment check), without parent, owned by the caller;
    // null for a kind that is not built or unknown (logged).
    virtual KVO::Wizard* createWizzard(int kind, const QString& name, BesitzerType owner);

    int checkCasePassword(const CasePassage& passage, int kind) override;
    int save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name) override;
    int saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset) override;
    CaseFileResult saveProjectDB(const QString& path, int slot) override;
    int saveProjectToFile(const QString& path) override;
    QString defaultSaveAsName(ProjektIndex slot);
    // The passage the command in progress holds, else the one gate
    // (CaseExitGate). While a Hold lives, or for the one command a passage
    // was handed to, the gate answers with that passage without asking.
    std::optional<CasePassage> passCaseGate() override;
    std::optional<CasePassage> passCaseGate(CaseExitGate::Kind kind, const KvoServices::MessageText& lead);
    // Through the caller's gate, which tells afterwards why it gave none.
    std::optional<CasePassage> passCaseGate(CaseExitGate& gate);
    HeldPassage::Hold holdCasePassage(const std::optional<CasePassage>& passage);
    void handCasePassageTo(unsigned commandId, const CasePassage& passage);
    // The mode selection's command (slotHandleModiSelection) for a command
    // that passed the gate already.
    virtual void handleModeSelection(const CasePassage& passage, PROGRAM_MODE modi, ulong command);
    int updateLastProject(const QString& path) override;
    int MenuLastProject(vnCommandEvt* evt) override;
    void MenuLastProject_AfterLadenDB(int value) override;

    // Operations of other parts of the window that the case files call.
    virtual bool toggleFormViewer();
    // In the form entry with no form open: opens its first form.
    virtual void openFormEntryDefaultDialog();
    virtual bool checkPlanspielModus(bool silent);
    // After a failed or cancelled load or takeover of the command that has
    // the passage: the mode selection starts anew.
    virtual void resetCaseState(const CasePassage& passage, bool first, bool second);
    virtual int resetDefaultViewer(bool select);
    virtual void queueRegularBookingsAfterLoad();
    // The menu bar (fenumenu.cpp): none when the ribbon is on and the menu
    // component off, else the shared menus' bar.
    void buildMenu() override;
    void updateMenuBarVisibility();
    // The folder of the help association's own sample letters: the writable
    // home directory and the expanded sampleLetterFolderTemplate.
    QString letterTemplatesDir() const;
    // The client folder and the template folder a sample letter of the
    // kind is looked for in (before the platform's folder rule).
    struct SampleLetterFolders
    {
        QString clientDir;
        QString templateDir;
    };
    SampleLetterFolders sampleLetterFolders(int kind) const;
    void makeToolbarByModi(int flags);
    bool isPLHConnectedOrMVMode() const;
    QString mandantText() const;
    // A takeover into the profit determination (TakeoverFollowUp): the
    // assistant's result, 1 when the new case was opened in the mode.
    int doAfterDueLoad(int kind, PROGRAM_MODE fileMode, PROGRAM_MODE currentMode, const QString& path);
    // Marks a pre-release build in the options ("Private"/"NuvNoNuv").
    void checkPreReleaseEdition();
    // Runs the takeover wizard for the file and sets the window up for the
    // new case, or goes back to the start (TakeoverStart).
    void prepareAfterDatenuebernahmeDialog(const QString& path);
    int doDatenuebernahme(const QString& path);
    // Closes the pop-ups the flags name (2 the tool pop-over and the
    // fly-outs, 4 the import-tree dialog, and what the base closes; all bits:
    // everything); the flags of what was closed.
    unsigned long closePopups(unsigned long flags) override;
    // The open import-tree dialog of the booking imports; null when none.
    vnImportTreeDialog* importTreeDialog() const;
    void setImportTreeDialog(vnImportTreeDialog* dialog);
    // Whether the view controller has the viewer; false without one.
    bool hasViewer(ViewerType type) const;
    // Every command may run except the guide and main filter (1353) while
    // the view controller shows the direct form entry, the start centre
    // is shown (not in the second product line), the form entry is on, or
    // neither the income-tax family nor the allowance application runs.
    bool isCommandAllowed(int commandId) override;
    // Whether the tips page (its path and name) was read in the active
    // case; false for an empty path or name (logged) and without a case.
    virtual bool isTTGelesen(const QString& path, const QString& name);
    // The online-banking transactions of the profit determination after a
    // load.
    void fetchOnlineBankingAfterLoad();
    // Set by the edit menu when it cleared a filter the case had.
    int editMenuFlag() const;
    void setEditMenuFlag(int flag);
    // Switches the guide on or off, asking where it starts where that is not
    // clear (without a question where "Private"/"switchLotseOhneFrage"
    // allows); with refreshOnly only its display is refreshed. The option
    // "Lotse" afterwards; true when the run stopped at a question or failed.
    virtual bool toggleLotse(const bool& refreshOnly);

    // Opening a case from a command or a path (OpenCommands). fOpen is the
    // open command (1315, 3061): 1 done or cancelled, 0 failed; the slot is
    // always the active one.
    int fOpen(vnCommandEvt* evt, int unused, ProjektIndex slot, int noRecent, const QString& text);
    bool openProjectByPath(const QString& path) override;
    int fOpenNormal(vnCommandEvt* evt, int value, ProjektIndex slot, int flag, const QString& text) override;
    // The end of an open or takeover command that was cancelled or done:
    // after 1315, 1338 and 1339 the case state is reset (command 1314).
    void finishOpenCommand(vnCommandEvt* evt);
    void finishDueCommand(vnCommandEvt* evt);
    void postResetAfterDueCommand(vnCommandEvt* evt);

    // The refresh after a case was loaded from the start page (kind 0 plain,
    // 1 sample case with pre-filled data, 2 sample case with assessment).
    void startFromBackstageAfterLoad(int& kind);
    // Opens the interview's dialog for the guide's state (FirstChanceCommands).
    void startInterview();
    // The theme filter (or kind question) of the current mode: whether the
    // case's selection changed; go tells whether the user confirmed.
    virtual bool filterDlgPurForCurrentMode(bool& go, bool flag);
    // The takeover selection of a file (kind 1: partial takeover).
    virtual int runDueAuswahlDialog(PROGRAM_MODE mode, const QString& path, int& kind, ProjektIndex source,
                                    int& value, bool flag);
    // Takeovers from a file: the program's own earlier files, VAT advance
    // returns, EC sales lists; a case file (always 1); many earlier cases.
    int fOpen_Import_DUE_Eigene(vnCommandEvt* evt);
    int fOpen_Import_DUE_VA(vnCommandEvt* evt);
    int fOpen_Import_DUE_ZM(vnCommandEvt* evt);
    int startDueFromFile(vnCommandEvt* evt);
    int stapelDatenuebernahme(vnCommandEvt* evt);
    // The files below the path that the batch takeover takes
    // (collectDueFiles in fenuiov1.h); the number added to the list.
    int collectDueFiles(const QString& path, const KVO::filterList& filters, QStringList& files);
    // The program's own update after an update check found one; 0: none ran.
    virtual int UpdateMyself(int flags, bool silent);
    // The update check's bookkeeping: the entries' information files by
    // edition, and the ini keys "MUCZAE", "MUCDELTA", "MUCEV" with the
    // options of the last check.
    int fillUpdateInfo(QList<vnUpdateInfo>& list, int mask) override;
    void afterUpdate(int kind) override;
    int afterUpdateCheck(vnUpdateInfo* entry) override;
    // The client's master data from the client management (command 1252);
    // always 1.
    int importMandantenStammdaten(vnCommandEvt* evt);
    // Opens a local copy of a cloud case for the mode (CloudFileOpening):
    // true when the case start was requested.
    bool openLocalFileForCloud(PROGRAM_MODE mode, QString path);

    // The caption's refresh in the profit determination (MainCaption); each
    // returns 1.
    virtual int updateEuerGui();
    int updateTitleForAccountYear();
    int refreshCaptionAfterImport();

    // The open dialog (kind 0 open, 1 takeover, 2 sample cases) for the mode,
    // window-modal, in place of one shown before; at the "Computer" page
    // when asked.
    // passage: the command that shows it passed the gate already; the page
    // chosen goes on with it.
    void showOpenDialog(PROGRAM_MODE mode, int kind, bool atComputerPage,
                        const std::optional<CasePassage>& passage = std::nullopt);

    // Split and merge of spouses' cases (SplitMerge): the command (1312)
    // and the run with the marriage and current-year flags; 1 in every case.
    int TrennenZusammenfuehrenCommand(vnCommandEvt* evt);
    virtual int TrennenZusammenfuehren(vnCommandEvt* evt, bool* marriage, bool* currentYear);

    // The automatic start of the tax-data retrieval after a case was loaded
    // (TaxDataRetrievalStart): at most once a day for each case.
    void startSteuerAbrufAutomatic();

    // The start centre stands in for the window at the start when it is
    // the start page's own window.
    bool standInAtStart() const override;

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
    virtual void showViewerSeiten(declSlist<Identifikator>* idList, int viewertype, int p_cmdId = 0);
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

    // Text commands (the start page's: BackstageCommands).
    virtual void backstageAction(QString command);
    void specialAction(const QString& name) override;

    // Data takeover.
    void startDueAuswahl(PROGRAM_MODE modi, QString fall);
    void slotDoAfterDatenuebernameDialog();

    // Start page (StartPageDisplay): the start centre or the start page
    // inside the window, as "Private"/"UseStartcenter" says.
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
    // The restore of a backup copy (kvoRestoreBackupAssistent): 1 restored
    // (fallpfad the new file), 0 cancelled.
    virtual int startKvoRestoreBackupAssistent(QString& fallpfad);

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
    // Marks the tips page of the path and name as read, or unread again, in
    // the active case; an empty path or name is logged and changes nothing.
    virtual void toggleTTGelesenState(QString path, QString name);
    // The same for the page "root" of the path.
    void toggleTTGelesenState(QString path);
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
    int importBankAccounts(int kind, DatenTyp& value, QList<ulqsType>* list) override;
    int initManualBescheidDialogData(vnOptionsDict* optionData);
    void showRechnungDetails(int id);
    // The print selection of the persons by who ("mann" the taxpayer,
    // "frau" the spouse, any other both), then the e-filing's print (3065).
    void showPrintDialog(QString p_owner);
    // Leaves the start centre for the work area; without a help page there
    // the edition's default dialog opens.
    void hideBackStage();
    // The top dialog shows its first hint of the input check.
    void slot_showFirstPlausi();

    // Edit menu and bookings.
    void uebernahmeAusEUR(int cmd, QString dlgpath, bool p_embeded = false);
    void uebernahmeAusEURfuerMOSS();
    void festschreibungsdatumSetzenNachUstVA(int monat, int quartal, bool mode_va);
    void bearbeiten_activated(int id);
    void doRegelmaessigBuchenAfterLoad();

    // Program modes, menus and toolbars.
    // A command of the start centre, the menus, a link or a file for a mode:
    // the case gate is passed before anything of the open case goes.
    virtual void slotHandleModiSelection(PROGRAM_MODE modi, ulong command, QString startcode = QString());
    void musterbriefe_activated(int id);
    void musterbriefe_activated(int id, int kind);
    // The sample-letter browser with every letter group (menu "Musterbriefe").
    void showMusterbriefe();
    void initToolbar(ulong flags, ViewerType vt = CentralViewer) override;
    void buildToolbar(ulong flags, ViewerType vt = CentralViewer) override;
    void makeToolbar(ulong flags, ViewerType vt = CentralViewer) override;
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
    void showDevCmdWindow();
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
    // The GUI update event (1101) and the check after a dialog closed (1102)
    // (GuiUpdateEvents).
    void customEvent(QEvent* event) override;
    // After the base: with the developer test flag 0x20000000 a resize
    // wider than 1024 pixels drops the flag (also from fenu.ini), selects
    // the default viewer and puts the panes back at their default widths.
    void resizeEvent(QResizeEvent* event) override;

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
    // One font step (larger or smaller) and the refresh after any font
    // change; top is the open input dialog, null without one.
    void stepCurrentFont(bool larger);
    void refreshAfterFontChange(zWinDialog* top);

    // The areas the window forwards to reach its private parts.
    friend class BackstageCommands;
    friend class BatchTakeover;
    friend class BookingImports;
    friend class ProgramImports;
    friend class CaseLoad;
    friend class CasePasswordCheck;
    friend class CloudCaseSlots;
    friend class CloudCommands;
    friend class CommandRouting;
    friend class FirstChanceCommands;
    friend class MainWindowCommands;
    friend class ModeSelection;
    friend class OpenCommands;
    friend class RecentCases;
    friend class SpecialActions;
    friend class StartPageDisplay;
    friend class TakeoverFiles;
    friend class TakeoverFollowUp;
    friend class TakeoverStart;
    friend class WindowLifeCycle;
    friend class WindowUtilities;

    // An operation of the window whose part is not built yet: its answer from
    // the ledger (KvoServices::vn_notAvailable) with this window as the
    // parent. The caller changes nothing and answers "did not happen".
    void notAvailable(const char* operation) const;
    void notAvailable(const char* operation, const KvoServices::MessageText& sentence) const;

    std::unique_ptr<vnFhoMainWindowPrivate> d;
};
