#pragma once

#include "base/window/kvoframelessmainwindow.h"
#include "core/commands/wmcommand.h"
#include "core/flags/vnstatusflags.h"
#include "core/text/ulqstype.h"
#include "gui/update/vnupdateinfo.h"
#include "gui/viewer/viewertype.h"

#include <QList>
#include <QVector>

class DatenTyp;
class QAction;
class ViewControllerBase;
class vnBookingButton;
class vnImportTree;
class vnMainWidgetFactory;
class vnNaviView;

// The framework's main-window base. It owns the work area (through its
// vnMainWidgetFactory), the navigation view and the status flags, receives
// the command events and offers the default handling that the program's
// window falls back to.
//
// Command events (vnEvent, type 1001) reach dispatch(), sent or posted;
// dispatch hands WM_COMMAND messages (273) to command(). Closing the window
// asks prepareQuitWithoutInteraction() first; 1 keeps the window open,
// otherwise it closes and reports mainWindowClosed().
//
// The framework's own window messages (WinApi::FrameworkMessage) come to
// dispatch as well: 19 when the minimised window is restored (a nonzero
// answer minimises it again), 36 once when it is first shown, 256 and 257
// for keys that reach the window (wParam the Qt key, lParam the modifiers),
// 275 from the auto-save clock; peers send registered messages through the
// peer link. A changed setting goes to handleSettingChange.
class vnCommonMainWindow : public KvoPlatformApi::KvoFramelessMainWindow,
                           public vnStatusFlags,
                           public vnCommandReceiver
{
    Q_OBJECT

public:
    vnCommonMainWindow(QWidget* parent, Qt::WindowFlags flags);
    ~vnCommonMainWindow() override;

    // Numeric commands: 1 handled, 0 not handled (other values count as handled).
    virtual int command(vnCommandEvt* evt);
    virtual int commandFirst(vnCommandEvt* evt);
    // Every framework event; nonzero = handled.
    virtual int dispatch(vnEvent* evt);
    // A window message built here and handed to dispatch at once; its
    // answer.
    int sendWindowMessage(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
    // A changed setting (message 26); the event's text names it. 0: the
    // base does nothing with it.
    virtual int handleSettingChange(vnEvent* evt);
    // The application became active or inactive: message 28 (WM_ACTIVATEAPP,
    // wParam 1 active, 0 inactive), sent whenever Qt reports the change. 0:
    // the base does nothing with it.
    virtual long handleActivateApp(vnEvent* evt);
    // Whether the command may run now; menus, ribbon and toolbars grey out
    // the entries refused (vnCommands::refreshStates). The base allows all.
    virtual bool isCommandAllowed(int commandId);
    long receiveCommand(vnCommandEvt* evt) override;

    // 1 = do not quit now; the base always lets the program quit.
    virtual int prepareQuitWithoutInteraction();
    // The tree of imported bookings the import wizards fill (made on the
    // first request); the base keeps none.
    virtual vnImportTree* getImportTree() { return nullptr; }

    void setMainNaviView(vnNaviView* view);
    // Null when the window has no navigation view.
    vnNaviView* getMainNaviView() const;
    void deleteMainNaviView();
    // Shows the navigation tree anew in the navigation view.
    virtual void updateNaviTree();
    // The case's values or its bookings' use changed outside the form on
    // screen (a takeover of bookings, an undo without a form on screen):
    // the open form, the computation, the navigation and the booking button
    // show them. The program's window adds its computation.
    virtual void caseChangedOutsideForms();
    // Closes open menus and the search line's list; 1 when one was open,
    // else 0. The program's window adds its own pop-ups.
    virtual unsigned long closePopups(unsigned long flags);
    // Hides the open result lists of the search lines; true when one was
    // open.
    bool closeSearchLists();
    // Refills the framework's navigation tree (made when there is none) for
    // the current program mode, then the navigation view.
    void rebuildNaviView();

    // The program's view controller; null until the program sets one.
    ViewControllerBase* getViewControllerBase() const { return m_viewController; }
    vnMainWidgetFactory* mainWidgetFactory() const { return m_factory; }
    // The tax data of the active case changed (values, filters, the
    // remembered computation): what shows computed figures (the open form,
    // the tax slider, the tax meter) recomputes through steuerDataChanged,
    // once per turn of the event loop however often this is called.
    void steuerData_has_changed();

    // The side panel's tools by id (the table in gui/tools/vntoolframe.h:
    // 10 tax slider, 20 tax meter). openTool builds the tool once and shows
    // it; false when the id names no tool or the tool is not built yet.
    bool openTool(int id);
    void closeTool(int id);

    // Refreshes caption, save button, navigation, ribbon and toolbar. The
    // flags say what changed; the base refreshes all of it for any flag.
    virtual void updateGui(int flags);
    void showMainWindow();

    // The toolbar feature flags: which buttons the toolbar of the current
    // mode carries (vnCommands::ToolbarFeature), set when the tax toolbar is
    // made.
    vnStatusFlags& toolbarFeatures() { return m_toolbarFeatures; }

    // The booking button in the bottom right corner counts the bookings not
    // yet used in the case anew (or offers the banking set-up; hidden without
    // a case). updateGui runs it as well.
    Q_INVOKABLE void updateNumberOfUnassigendBookings();
    vnBookingButton* bookingButton() const { return m_bookingButton; }

public slots:
    // The bank connections of the case's accounts database, as the
    // framework asks for them: kind 1 fills list with the connections of
    // the name value holds (all for none) and answers their number, kind 3
    // answers the number list holds, kind 4 fills the table value holds
    // (type 'T') with the connections of online access kind 2 and answers
    // its rows. The base keeps no connections: 0.
    virtual int importBankAccounts(int kind, DatenTyp& value, QList<ulqsType>* list);

    // The framework has no special actions of its own; the program's window
    // calls this first and then runs its own.
    virtual void specialAction(const QString& name);
    // Leaves the start page for the work area and opens the dialog of the
    // path (none for an empty path).
    virtual void closeBackStage(QString otherDlgPath);
    virtual void setMainCaption();
    // True when a window of its own stands in for this one at the start (the
    // start centre): the start does not show this window only to hide it
    // again; it shows it when nothing else was shown.
    virtual bool standInAtStart() const { return false; }
    // The start asks whether to hold this window back for its stand-in;
    // held back, it makes its menus in its first show, not for a window
    // nobody sees.
    bool holdBackForStandIn();
    // The menus of a window held back, made while it waits for the case named
    // at the start: the turn that shows it with the case then finds them.
    void buildMenuAhead();
    // The toolbar, made in the first show; a window held back makes it once
    // its stand-in is shown, so that what the start centre's commands ask of
    // its tabs (the case's tab after "Neu") has a receiver.
    void makeToolbarOnce();
    // The title of a viewer kind, with a short hint while the accounts' year
    // differs from the program's tax year (the caption shows it).
    void setTitel(int viewerKind, bool yearDiffers);
    bool accountYearDiffers() const { return m_accountYearDiffers; }
    virtual void updateToolbar();
    // The update check (vnUpdateProcess). fillUpdateInfo appends the entries
    // of the kinds in the mask (program 1 "update18.inf", ELSTER module 2
    // "elster.inf") and answers how many it appended. afterUpdate: the
    // first start of another build (1); nothing in the base. afterUpdateCheck:
    // an entry was checked; the base keeps the day and the version found for
    // the program in "Private"/"LastupdatecheckProgram" and
    // "UpdateServerVersionProgramm"; 1.
    virtual int fillUpdateInfo(QList<vnUpdateInfo>& list, int mask);
    virtual void afterUpdate(int kind);
    virtual int afterUpdateCheck(vnUpdateInfo* entry);
    // The font sizes changed: the title bar takes the title font (type 0).
    void fontSizeChanged();
    // Makes the command bars the component switches choose when they are
    // missing: with ComponentSwitch::Ribbon the ribbon (its toolbar variant
    // with ComponentSwitch::Toolbar), else banner bar 1 and toolbar 1; the
    // ribbon is refreshed. The flags and the viewer type are not read.
    virtual void makeToolbar(ulong flags, ViewerType type = CentralViewer);
    // The ribbon's part of setting up the bars for a viewer: it refreshes.
    virtual void initToolbar(ulong flags, ViewerType type = CentralViewer);
    // The program attaches its popup menus to toolbar buttons; the base has none.
    virtual void buildToolbar(ulong flags, ViewerType type = CentralViewer);
    // The bars for the viewer shown: makeToolbar, initToolbar and
    // buildToolbar in turn. The window runs it when it is first shown, the
    // view controller whenever another viewer shows.
    void setUpToolbar(ViewerType type);
    // The program's menu bar; the base has none. The window makes it when it
    // is first shown.
    virtual void buildMenu();
    // Popup entries that are no vnAction post the int of their data; a
    // vnAction delivers its command itself.
    void command(QAction* action);
    void post_popupmenu_command(QAction* action);
    // Opens the input dialog of the path ("LASTDLG": the last one).
    void openDialog(QString dlgPath);
    // Test runs: opens each form the navigation shows, one after the other,
    // each queued after the last, with the line "try <dialog path>"; with
    // mode 0 the event loop then ends (QCoreApplication::exit(0)).
    void tryOpenDialogsStart(int mode);

    // A case is open: the option "KeinFallAngelegt" (section "Private") is
    // there and 0. setCaseOpen writes it and refreshes the title bar's save
    // button, which is enabled exactly while a case is open.
    bool isCaseOpen() const;
    void setCaseOpen(bool open);

    // The main progress bar for long work of other parts (they connect
    // their progress signals here). A run that finds the bar already shown
    // by someone else neither steps nor closes it; runs nest. The flags are
    // the progress bar's (vnMainProgressBar::start).
    void progressBarStart(const QString& text, int minimum = 0, int maximum = 100, bool cancel = false,
                          bool modal = true);
    void progressBarStep();
    void progressBarStop();

    void slotTitlebarSave();
    void slotUndo();
    void slotRedo();
    void slotTitlebarCalculator();
    void slotUpdateSaveButton();
    void slotUndoRedoAvailable(bool undo, bool redo);

signals:
    void backstageShown();
    void backstageClosed();
    // The window closed (its quit preparation let it): the program ends.
    void mainWindowClosed();
    // See steuerData_has_changed.
    void steuerDataChanged();

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // False while the window is held back for its stand-in and not yet
    // shown, unless it waits for the case named at the start.
    bool menusWanted() const { return m_shown || !m_heldBack || m_menusAhead; }

    ViewControllerBase* m_viewController = nullptr;

private:
    vnMainWidgetFactory* m_factory;
    vnStatusFlags m_toolbarFeatures;
    vnBookingButton* m_bookingButton = nullptr;
    bool m_shown = false;
    bool m_heldBack = false;
    bool m_menusAhead = false;
    bool m_toolbarMade = false;
    bool m_accountYearDiffers = false;
    bool m_steuerDataChangePending = false;
    // One entry per running progress run: whether it opened the bar.
    QVector<bool> m_progressRuns;
};

// Form entry is on (the bool option "Formularerfassung" of the default section).
bool vn_isFormularerfassung();
// The navigation view of the common main window; null when none.
vnNaviView* vn_getNaviView();
