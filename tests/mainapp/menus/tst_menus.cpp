/*
 * Starts the program under chosen arguments and program modes, builds a recording main window and
 * checks what its menus, ribbon, classic toolbar and banner bar then offer. A typical test
 * restarts the program over the default start, sets the mode, options or accounts, and only then
 * constructs the window and has it build its bars, because the bars take their shape from that
 * state. The bars are then reached through global accessors rather than through the window.
 * Further tests compare the command definition with the handlers' ids in both directions, and
 * cover the letter folders, the queued due-booking run and the shared text, bank heading and image
 * tables.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/kontoglobal.h"
#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/menu/vnmenu.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/ribbon/vnsearchline.h"
#include "gui/ribbon/vntoolbar.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenucmd.h"
#include "mainapp/sharedtexts.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>

namespace {

using FenuTest::RecordingWindow;

// The three prefixes end in "=", so a test completes a start argument by appending "0" or "1".
const QString kRibbon = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_RIBBON=");
const QString kToolbar = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_TOOLBAR=");
const QString kMenu = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_MENUE=");

// Every popup of the toolbar made with the title (which stays its object name).
int popupsTitled(vnToolBar* toolbar, const QString& title)
{
    // findChildren descends through all levels, so a popup nested in a button or in another menu
    // counts too. One means the popup was reused, two means a rebuild made it a second time.
    int count = 0;
    for (QMenu* menu : toolbar->findChildren<QMenu*>()) {
        if (menu->objectName() == title)
            ++count;
    }
    return count;
}

// The ribbon is switched off here, which is what brings up the classic toolbar; the menu and
// toolbar switches are left alone, since with the ribbon off they do not prevent it (see the last
// two rows of bars_data).
QStringList classicToolbar(const QString& variant = QStringLiteral("2"))
{
    return {QStringLiteral("-edition=2"), QStringLiteral("-variant=") + variant, kRibbon + QLatin1Char('0'),
            QStringLiteral("-COMPONENTSDB_OPTION_COMP_EUR_KASSE=0")};
}

// The ids the command tables of the main window, its first-chance switch,
// the edit menu, the tools, the documents of the tax office, the planning
// mode and the view controller name; every one must have its command in the
// definition.
QList<int> idsOfTheTables()
{
    using namespace CommandId;
    // Single ids come first; the loop below adds those that the tables name as ranges.
    QList<int> ids{ImportFromOtherPrograms, DataTakeover,     ImportClientMasterData, CheckNewDocumentsFromServer,
                   SeparateOrMergeSpouses,  BatchTakeover,     ToggleGuide,            ThemeBar,
                   FilingIntoBatch,         CloseStartPage,    ClearFlagAllChilds,     WorkshopElsterCertificate,
                   TestLayout,              TestLayoutLarge,   SelectDefaultViewer,    ToggleNaviMode,
                   SetMainCaption,          CompressAccountsDatabase, CommandId::OpenDialog, FocusSearchLine,
                   AppendBookingTemplates,  UpdateProfitGui,   BackToClientManagement, ReturnFromClientManagement,
                   UpdateTitleForAccountYear, DeleteBookingTemplates, CarryForwardBalances, TakeOverTurnover,
                   CarryForwardBalancesOfAllAccounts, ReloadLastProject, BackToPlatform, RestartModeSelection,
                   ContextHelp,             LegalSourcesFlyout, HelpVersionPage,       Nothing,
                   UpdateImportTree,        ImportFromOtherProgramsClosingDialogs, UpdateLastProject, ElsterHelpPage,
                   TakeOverFromProfitForMoss, ReopenLastCase};
    for (Group group : {ViewControllerOwnSwitch, ToolCalls, PlanningMode, CasePropertiesPages,
                        NewCaseWithTakeoverCommands, OpenCaseCommands, FilingBatchSelection, FetchDocuments,
                        UpdateCheck, ProfileProperties, SaveCommands, EditMenu, CashBook, TakeOverFromProfit,
                        SwitchMode, LeaveCaseCommands, NewEmptyCase, ThemeFilter, HelpForCommand, Manual, UndoRedo,
                        Calendar, StartSiblingProgram, ViewControllerCommands, ProfitPrintVariants}) {
        // Both ends belong to a range, so a range whose first and last are equal adds exactly one
        // id.
        for (const Range& range : group) {
            for (int id = range.first; id <= range.last; ++id)
                ids.append(id);
        }
    }
    // The first-chance switch hands these to the view controller, which has
    // no handler for them: they reach no stage.
    for (int unhandled : {3067, 3070, 3071})
        ids.removeAll(unhandled);
    // An id named by two groups would stand in the list twice. That does no harm, since the caller
    // merely looks up each entry, and removeAll above takes out every occurrence.
    return ids;
}

// Accounts that note the kinds of the due-booking runs asked of them.
class RecordingAccounts : public KontoGlobal
{
public:
    using KontoGlobal::KontoGlobal;
    // The base method is not called, so a run is noted here without booking anything. The second
    // argument is dropped; a test sees the kinds in the order they were asked for.
    int regelmaessigBuchen(int kind, int) override
    {
        calls.append(kind);
        return 0;
    }
    // Comparing the whole list checks the number of runs and their kinds in one go.
    QList<int> calls;
};

} // namespace

class MenusTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row. A test that needs other arguments
    // calls startWith once more, before it constructs its window.
    void init() { ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}); }
    // Also runs when a check has failed. The test function has returned by then, so its local
    // window is already destroyed before the program state is taken down.
    void cleanup() { ModeFixture::cleanUp(); }

    // Every command of the definition reaches a stage of the chain: an id a
    // handler takes, a slot of the window that takes its argument, a list
    // the program fills; every id of the command tables has its command.
    void definitionWalk()
    {
        const vnCommandDefinition& definition = vnCommandDefinition::instance();
        QVERIFY(!definition.isEmpty());
        // Serves only as the target for the slot check; no menu or toolbar is built on it.
        RecordingWindow window;
        // Collects the ids of commands and popups, for the opposite check after the loop. Slot and
        // list entries add nothing to it.
        QList<int> defined;
        for (const vnCommandDef& command : definition.commands()) {
            const QByteArray key = command.key.toUtf8();
            switch (command.kind) {
            case vnCommandDef::Command:
                QVERIFY2(!CommandRouting::stageOf(command.id).isEmpty(), key.constData());
                // Zero means that the command has no separate id for switching off. Such an id
                // must reach a stage too, but it is not added to the defined ones: a table id that
                // occurs solely as an offId would fail the check at the end.
                if (command.offId)
                    QVERIFY2(!CommandRouting::stageOf(command.offId).isEmpty(), key.constData());
                defined.append(command.id);
                break;
            case vnCommandDef::Popup:
                // A popup's id counts as defined, yet no stage is asked to handle it.
                defined.append(command.id);
                break;
            case vnCommandDef::Slot:
                QVERIFY2(vnAction::canInvokeSlot(&window, command.slot, command.argument), key.constData());
                break;
            case vnCommandDef::List:
                QVERIFY2(vnCommands::hasListFiller(command.list), key.constData());
                break;
            }
        }
        // The loop above goes from the definition to the handlers, this one from the handlers'
        // tables back to the definition. Together they catch a command that nobody handles and a
        // handled id that has no command.
        for (int id : idsOfTheTables())
            QVERIFY2(defined.contains(id), qPrintable(QString::number(id)));
    }

    // The walk itself finds an id that no stage takes.
    void walkFindsAnUnhandledId()
    {
        // A known good id comes first, so that the empty answers below cannot come from a lookup
        // that finds nothing at all.
        QVERIFY(!CommandRouting::stageOf(CommandId::StartFilingBatch).isEmpty());
        QVERIFY(CommandRouting::stageOf(CommandId::PassedToFramework).isEmpty());
        // One of the three ids that idsOfTheTables takes out; if a stage began to handle it, this
        // check would fail and the exception there would have to go.
        QVERIFY(CommandRouting::stageOf(3067).isEmpty());
        // A null and an empty QString compare equal, so this asks for "no stage" just as the
        // isEmpty checks do.
        QCOMPARE(CommandRouting::stageOf(CommandId::ViewGapFirst), QString());
        QCOMPARE(CommandRouting::stageOf(2110), QStringLiteral("ViewController"));
    }

    // Which bars the component switches give the window.
    void bars_data()
    {
        // The first three columns are switch values for the start arguments, the last four the
        // bars expected from them. With the ribbon on, the toolbar switch picks the ribbon toolbar
        // (1) or the large ribbon (0), and the menu switch decides on the menu bar.
        QTest::addColumn<QString>("ribbon");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("menuBar");
        QTest::addColumn<bool>("ribbonToolbar");
        QTest::addColumn<bool>("ribbonView");
        QTest::addColumn<bool>("classicToolbar");
        QTest::newRow("defaults") << "1" << "1" << "1" << true << true << false << false;
        QTest::newRow("ribbon without menu") << "1" << "1" << "0" << false << true << false << false;
        QTest::newRow("large ribbon without menu") << "1" << "0" << "0" << false << false << true << false;
        // The menu switch is 0 and the menu bar is expected all the same: without a ribbon the
        // switch does not take the menu away.
        QTest::newRow("no ribbon") << "0" << "1" << "0" << true << false << false << true;
        QTest::newRow("no ribbon, no toolbar switch") << "0" << "0" << "1" << true << false << false << true;
    }

    void bars()
    {
        QFETCH(QString, ribbon);
        QFETCH(QString, toolbar);
        QFETCH(QString, menu);
        QFETCH(bool, menuBar);
        QFETCH(bool, ribbonToolbar);
        QFETCH(bool, ribbonView);
        QFETCH(bool, classicToolbar);
        // Replaces the start made in init; the window must come after it to see these switches.
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2"), kRibbon + ribbon,
                                kToolbar + toolbar, kMenu + menu});
        RecordingWindow window;
        window.buildMenu();
        window.setUpToolbar(CentralViewer);
        QCOMPARE(window.shownMenuBar() != nullptr, menuBar);
        // Updating the visibility afterwards must come to the same decision as buildMenu, hence
        // the same comparison before and after.
        window.updateMenuBarVisibility();
        QCOMPARE(window.shownMenuBar() != nullptr, menuBar);
        QCOMPARE(vnRibbonToolbarView::getInstance() != nullptr, ribbonToolbar);
        QCOMPARE(vnRibbonView::getInstance() != nullptr, ribbonView);
        // The banner bar comes and goes with the classic toolbar, so both are measured against the
        // same column.
        QCOMPARE(vn_getToolBar(1) != nullptr, classicToolbar);
        QCOMPARE(vn_getBannerBar(1) != nullptr, classicToolbar);
        if (menuBar) {
            QStringList titles;
            for (QAction* entry : window.shownMenuBar()->actions())
                titles.append(entry->text());
            QVERIFY(titles.contains(QStringLiteral("&Datei")));
            QVERIFY(titles.contains(QStringLiteral("&Musterbriefe")));
            // The developer menu only in a developer test mode.
            QVERIFY(!titles.contains(QStringLiteral("&Entwickler")));
        }
        // Tab 0 is the start page, so two tabs mean that at least one tab with commands was built.
        if (ribbonToolbar)
            QVERIFY(vnRibbonToolbarView::getInstance()->tabCount() >= 2);
        if (ribbonView)
            QVERIFY(vnRibbonView::getInstance()->getTabWidget()->count() >= 2);
    }

    // The Datei menu offers going back to the client management (1253) and
    // its master data (1252) in client-management mode, and outside it
    // neither.
    void clientManagementEntries_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::newRow("client-management mode") << true;
        QTest::newRow("without it") << false;
    }

    void clientManagementEntries()
    {
        QFETCH(bool, clientManagement);
        QStringList arguments{QStringLiteral("-edition=2"), kMenu + "1"};
        if (clientManagement)
            arguments << QStringLiteral("-mv=1");
        ModeFixture::startWith(arguments);
        RecordingWindow window;
        window.buildMenu();
        QVERIFY(window.shownMenuBar());
        QList<int> ids;
        // Work list of the menus still to be read. It starts with the Datei menu alone, so an
        // entry found in another menu does not count.
        QList<QMenu*> menus;
        for (QAction* entry : window.shownMenuBar()->actions()) {
            if (entry->text() == QLatin1String("&Datei"))
                menus << entry->menu();
        }
        // Takes a menu from the front and appends its submenus at the back until none is left,
        // which reaches entries at any depth without recursion. The menus are read as buildMenu
        // left them; aboutToShow is not emitted here.
        while (!menus.isEmpty()) {
            for (QAction* entry : menus.takeFirst()->actions()) {
                // An entry with a submenu is followed, not counted; an entry that is no vnAction,
                // such as a plain separator, has no command id and is passed over.
                if (entry->menu())
                    menus << entry->menu();
                else if (auto* action = qobject_cast<vnAction*>(entry))
                    ids << action->commandId();
            }
        }
        // Without this check the row outside client management would pass on an empty list, since
        // "not contained" would be true of any id.
        QVERIFY(!ids.isEmpty());
        // Comparing with the flag covers both rows: present when it is true, absent when it is
        // false.
        QCOMPARE(ids.contains(CommandId::BackToClientManagement), clientManagement);
        QCOMPARE(ids.contains(CommandId::ImportClientMasterData), clientManagement);
    }

    // The letters' menu lists the groups that have letters in the mode: the
    // wage-tax reduction application has no notice to object to, and no
    // empty group of those letters.
    void letterGroupsOfTheMode_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("income-tax return")
            << quint32(PROGRAM_MODE::EST) << QStringList{"Einspruch und Änderung", "Anträge", "An das Finanzamt"};
        QTest::newRow("reduction application")
            << quint32(PROGRAM_MODE::FREIBETRAG) << QStringList{"Anträge", "An das Finanzamt"};
    }

    void letterGroupsOfTheMode()
    {
        QFETCH(quint32, mode);
        QFETCH(QStringList, groups);
        ModeFixture::startWith({QStringLiteral("-edition=2"), kMenu + "1"});
        // Set before buildMenu, so that the menu is built for this mode.
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        RecordingWindow window;
        window.buildMenu();
        QVERIFY(window.shownMenuBar());
        // The menu is found by its object name, not by the title the user reads.
        auto* letters = window.shownMenuBar()->findChild<QMenu*>(QStringLiteral("letters.list"));
        QVERIFY(letters);
        // Nobody opens the menu in a test, so the signal that precedes opening is sent by hand;
        // the entries are read straight afterwards.
        emit letters->aboutToShow();
        QStringList shown;
        for (QAction* entry : letters->actions()) {
            // Only entries with a submenu are groups; any other entry in the menu is left out of
            // the comparison, which checks the order of the groups as well.
            if (entry->menu())
                shown << entry->text();
        }
        QCOMPARE(shown, groups);
    }

    // The toolbar's tab 0 is the start page: showing it shows the start page,
    // showing another tab leaves it; a rebuild moves the user nowhere.
    void toolbarTabsFollowTheStartPage()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2"), kRibbon + QLatin1Char('1'),
                                kToolbar + QLatin1Char('1')});
        // The start page inside the window, not the start centre.
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::UseStartcenter, OptionSection::Private);
        RecordingWindow window;
        window.setUpToolbar(CentralViewer);
        vnRibbonToolbarView* tabs = vnRibbonToolbarView::getInstance();
        QVERIFY(tabs);
        tabs->showTab(1);
        QVERIFY(!vn_isBackStageActive());
        tabs->showTab(0);
        QVERIFY(vn_isBackStageActive());
        // Rebuilt while the start page is open: a rebuild that selected another tab would close
        // it, and the next check would fail.
        tabs->updateView();
        QVERIFY(vn_isBackStageActive());
        tabs->showTab(1);
        QVERIFY(!vn_isBackStageActive());
        QCOMPARE(tabs->currentTab(), 1);
    }

    // A separator stands only between groups that show something, in the
    // tabs of every mode: none first, none last, none beside another.
    void ribbonSeparatorsStandBetweenGroups()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2"), kRibbon + QLatin1Char('1'),
                                kToolbar + QLatin1Char('1')});
        RecordingWindow window;
        window.setUpToolbar(CentralViewer);
        vnRibbonToolbarView* tabs = vnRibbonToolbarView::getInstance();
        QVERIFY(tabs);
        for (const PROGRAM_MODE mode : {PROGRAM_MODE::EST, PROGRAM_MODE::EUE, PROGRAM_MODE::FAHRTENBUCH}) {
            // One window serves all three modes; the tabs follow a new mode only through the
            // updateView call after it.
            KVO::Project::setCurrentModi(mode);
            tabs->updateView();
            // A widget given to deleteLater stays a child until its DeferredDelete event is
            // delivered. Without this step findChildren could still return bars built for the
            // previous mode.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QToolBar*> bars = tabs->findChildren<QToolBar*>();
            QVERIFY(!bars.isEmpty());
            for (const QToolBar* bar : bars) {
                const QString where = QStringLiteral("mode %1, tab %2").arg(quint32(mode)).arg(bar->objectName());
                // For group, separator, group the flag runs true, false, true, false and passes. A
                // leading separator or two in a row meet the flag while it is true and fail inside
                // the loop; a trailing one leaves it true and fails after the loop. A bar without
                // any action fails there too.
                bool afterSeparator = true; // the bar's start counts as one
                for (const QAction* action : bar->actions()) {
                    QVERIFY2(!(action->isSeparator() && afterSeparator), qPrintable(where));
                    afterSeparator = action->isSeparator();
                }
                QVERIFY2(!afterSeparator, qPrintable(where));
            }
        }
    }

    // The popups are made once; a rebuilt toolbar gets them on its new
    // buttons; a popup entry posts its command once per click; remade
    // checkable buttons show the current state.
    void popupsOnceAndAttachedAgain()
    {
        ModeFixture::startWith(classicToolbar());
        // Switched on before the toolbar is built; it is the state that the remade ToggleGuide
        // button must show at the end.
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Lotse);
        RecordingWindow window;
        window.setUpToolbar(CentralViewer);
        vnToolBar* toolbar = vn_getToolBar(1);
        QVERIFY(toolbar);
        // Precondition of the test: without this button in the features there would be no popup to
        // follow through the rebuilds.
        QVERIFY(window.toolbarFeatures().isFlag(vnCommands::GrossNetButton));
        // Guarded: the remade action may reuse the old one's address.
        QPointer<QAction> grossNet = toolbar->getAction(CommandId::GrossNetPopup);
        QCOMPARE(popupsTitled(toolbar, QStringLiteral("Tb_BruttoNetto")), 1);
        QVERIFY(grossNet->menu());
        // Two rebuilds, to another viewer and back, so that the button goes and is made anew for
        // the viewer it started with.
        window.setUpToolbar(FormViewer);
        window.setUpToolbar(CentralViewer);
        QCOMPARE(popupsTitled(toolbar, QStringLiteral("Tb_BruttoNetto")), 1);
        QCOMPARE(popupsTitled(toolbar, QStringLiteral("Tb_Liste")), 1);
        QAction* remade = toolbar->getAction(CommandId::GrossNetPopup);
        // The guarded pointer is null only once the old action is destroyed. This proves that the
        // button really was remade, and that the popup found on the new one outlived it.
        QVERIFY(grossNet.isNull());
        QCOMPARE(remade->menu()->objectName(), QStringLiteral("Tb_BruttoNetto"));
        QVERIFY(toolbar->getAction(CommandId::ToggleGuide)->isChecked());

        // The posted list must hold exactly one command. Had the rebuilds connected the popup's
        // entries again, one click would post the same id several times.
        remade->menu()->actions().first()->trigger();
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::GrossNetTaxpayer});
    }

    // The determination button follows the kind of determination; the
    // year-end closing and the accounts' forms follow the accounts.
    void buttonsOfTheCase_data()
    {
        QTest::addColumn<PROGRAM_MODE>("mode");
        // The kind matters to the determination rows, the year and the closing to the profit rows.
        // Year 0 means that the test sets up no accounts, and an empty key means that the button's
        // object name is not checked.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("key");
        const PROGRAM_MODE determination = PROGRAM_MODE::GEF_ONLY;
        const PROGRAM_MODE profit = PROGRAM_MODE::EUE;
        const int participants = CommandId::DeterminationParticipants;
        const int yearEnd = CommandId::YearEndClosing;
        const int forms = CommandId::AccountsForms;
        QTest::newRow("determination, kind 2") << determination << 2 << 0 << 0 << participants << true << QString();
        QTest::newRow("determination, kind 3") << determination << 3 << 0 << 0 << participants << false << QString();
        // This row and the next stand on either side of a change: accounts of 2017 get one
        // year-end button, those of 2018 another with its own object name, under the same command
        // id.
        QTest::newRow("year-end 2017") << profit << 0 << 2017 << 0 << yearEnd << true << "Tb_JahrAbschluss";
        QTest::newRow("year-end 2018") << profit << 0 << 2018 << 0 << yearEnd << true << "Tb_JahrAbschluss_Neu";
        // Once the closing is made the button is hidden, but it keeps the object name that its
        // year gives it.
        QTest::newRow("year-end made") << profit << 0 << 2017 << 1 << yearEnd << false << "Tb_JahrAbschluss";
        QTest::newRow("no bookkeeping, case of 2017")
            << profit << 0 << 0 << 0 << yearEnd << false << "Tb_JahrAbschluss";
        QTest::newRow("accounts forms") << profit << 0 << 2017 << 0 << forms << true << QString();
        QTest::newRow("accounts forms without bookkeeping") << profit << 0 << 0 << 0 << forms << false << QString();
    }

    void buttonsOfTheCase()
    {
        QFETCH(PROGRAM_MODE, mode);
        QFETCH(int, kind);
        QFETCH(int, year);
        QFETCH(int, closing);
        QFETCH(int, button);
        QFETCH(bool, visible);
        QFETCH(QString, key);
        ModeFixture::startWith(classicToolbar());
        KVO::Project::setCurrentModi(mode);
        GetGlobal()->SetWelcherFreibetrag(kind);
        // Rows with year 0 skip this, so the toolbar is built for a case without bookkeeping.
        if (year != 0) {
            KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), true);
            accounts->setKontenplanName(QStringLiteral("SKR 03"));
            accounts->setSteuerjahr(year);
            accounts->setJahresabschluss(closing);
        }
        // The mode, the kind and the accounts are all in place by now; nothing later in the test
        // asks the toolbar to update itself.
        RecordingWindow window;
        window.setUpToolbar(CentralViewer);
        QAction* action = vn_getToolBar(1)->getAction(button);
        // A button that does not apply still has its action, only hidden and disabled; a missing
        // action is a failure in either kind of row.
        QVERIFY(action);
        QCOMPARE(action->isVisible(), visible);
        // Visibility and enabled state must agree, so that a hidden button cannot be triggered by
        // other means.
        QCOMPARE(action->isEnabled(), visible);
        if (!key.isEmpty())
            QCOMPARE(action->objectName(), key);
    }

    // The cash-book popup follows the cash account.
    void cashBookPopup()
    {
        ModeFixture::startWith(classicToolbar(QStringLiteral("6")));
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        RecordingWindow window;
        window.setUpToolbar(CentralViewer);
        vnToolBar* toolbar = vn_getToolBar(1);
        QMenu* cash = nullptr;
        for (QMenu* menu : toolbar->findChildren<QMenu*>()) {
            if (menu->objectName() == QLatin1String("SF_KASSE"))
                cash = menu;
        }
        // Must hold before the entries are read through the pointer.
        QVERIFY(cash);
        QStringList texts;
        for (QAction* entry : cash->actions())
            texts.append(entry->text());
        // The whole list is compared, so an additional entry or another order fails as well.
        QCOMPARE(texts, (QStringList{QStringLiteral("Export von Kassen"), QStringLiteral("Import der Kassenbuchungen"),
                                     QStringLiteral("Kasse importieren")}));
        // Compares the pointers: the button must carry the very popup found above, not a second
        // one with the same name.
        QCOMPARE(toolbar->getAction(CommandId::CashBookPopup)->menu(), cash);
    }

    void bannerBar()
    {
        ModeFixture::startWith(classicToolbar());
        RecordingWindow window;
        window.setUpToolbar(InterviewViewer);
        vnBannerBar* banner = vn_getBannerBar(1);
        auto* search = banner->findChild<vnSearchLine*>();
        QVERIFY(search);
        // isHidden looks at the widget's own state. isVisible would also need every parent to be
        // shown, and this test never shows the window.
        QVERIFY(!search->isHidden());
        // Part of a word in lower case is enough for the search, and the results contain the path
        // of the dialog.
        QVERIFY(search->find(QStringLiteral("lohnsteuerbe")).contains(QStringLiteral("N[M]\\N0001")));
        // The same search line is looked at again after the change of viewer, so the banner bar
        // has to keep it and hide it rather than make a new one.
        window.setUpToolbar(FormViewer);
        QVERIFY(search->isHidden());
    }

    // The rows show an order of precedence. Kinds 1 and 29 use the user's own folder when it is
    // switched on and not empty; otherwise client management supplies its shared template folder,
    // and without it both folders stay empty. Kind 30 takes a folder in the home directory even
    // though an own folder is set.
    void sampleLetterFolders_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<QString>("own");      // "MusterbriefeEigenesVorlagendir"; null: not set
        QTest::addColumn<QString>("ownDir");   // "MusterbriefeVorlagendir"; null: not set
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clientDir");
        QTest::addColumn<QString>("templateDir"); // "HOME" stands for the writable home directory
        QTest::newRow("nothing set") << false << QString() << QString() << 1 << "" << "";
        QTest::newRow("own folder, empty") << false << "1" << "" << 1 << "" << "";
        QTest::newRow("own folder") << false << "1" << "/briefe" << 1 << "" << "/briefe";
        QTest::newRow("client management") << true << QString() << QString() << 1 << "/mandanten/k1"
                                            << "/mandanten/Musterbriefvorlagen";
        // The switch is on but the path is empty, so the template folder falls back to the one of
        // client management instead of becoming empty.
        QTest::newRow("client management, own folder empty") << true << "1" << "" << 29 << "/mandanten/k1"
                                                             << "/mandanten/Musterbriefvorlagen";
        QTest::newRow("kind 29") << false << "1" << "/briefe" << 29 << "" << "/briefe";
        // The home directory ends in a slash, as associationFolder checks, so
        // "HOME-Musterschreiben" names a folder "-Musterschreiben" inside it. With the program id
        // used there the folder name has a prefix before the hyphen.
        QTest::newRow("kind 30") << false << "1" << "/briefe" << 30 << "" << "HOME-Musterschreiben";
    }

    void sampleLetterFolders()
    {
        QFETCH(bool, clientManagement);
        QFETCH(QString, own);
        QFETCH(QString, ownDir);
        QFETCH(int, kind);
        QFETCH(QString, clientDir);
        QFETCH(QString, templateDir);
        // The other rows run on the start made in init.
        if (clientManagement)
            ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-mv=1")});
        // Set in every row, also in those without client management: there the expected folders
        // show that these directories are left unused.
        GetMandantGlobal(1)->setMandantenDir(QStringLiteral("/mandanten"));
        GetMandantGlobal(1)->setMandantDir(QStringLiteral("k1"));
        // Null and empty differ here. A null value leaves the option untouched, while "" writes an
        // empty one, which is how the rows with an empty own folder come about.
        if (!own.isNull())
            vnOptionsGlobal::updateOptionData(DatenTyp(own), QStringLiteral("MusterbriefeEigenesVorlagendir"));
        if (!ownDir.isNull())
            vnOptionsGlobal::updateOptionData(DatenTyp(ownDir), QStringLiteral("MusterbriefeVorlagendir"));
        RecordingWindow window;
        const vnFhoMainWindow::SampleLetterFolders folders = window.sampleLetterFolders(kind);
        // The rows are written with forward slashes; converting the result makes the comparison
        // independent of the platform's separator.
        QCOMPARE(QDir::fromNativeSeparators(folders.clientDir), clientDir);
        QCOMPARE(QDir::fromNativeSeparators(folders.templateDir),
                 QString(templateDir).replace(QLatin1String("HOME"), KVO_ApplicationDirectories::getWriteableHomeDir()));
    }

    // The help association's own folder inside the writable home directory.
    void associationFolder()
    {
        // The path below is made by plain concatenation and would name a sibling of the home
        // directory if the slash were missing.
        QVERIFY(KVO_ApplicationDirectories::getWriteableHomeDir().endsWith(QLatin1Char('/')));
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-progid=HQ_XKT_GREV")});
        // The shared text is a template whose macro is resolved from the running program, so it
        // has to be expanded after the start with this program id.
        QCOMPARE(vn_replaceMacroText(sampleLetterFolderTemplate), QStringLiteral("QLH-Musterschreiben"));
        RecordingWindow window;
        QCOMPARE(window.letterTemplatesDir(), KVO_ApplicationDirectories::getWriteableHomeDir() + "QLH-Musterschreiben");
    }

    // A letter of the program opens read-only, filled with the case.
    void letterOpens()
    {
        // The name must be in the case before the letter opens, since the test looks for it in the
        // finished text.
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Mustermann")));
        RecordingWindow window;
        QString shown;
        // It is handed to nobody: being alive is enough for it to receive the window's questions,
        // so it is constructed before the first letter is asked for.
        KvoServices::ScriptedUserInteraction answers;
        // Runs in place of a user while musterbriefe_activated is still at work: it copies the
        // text out as long as the dialog exists, then answers with Rejected to close it.
        answers.answerDialog([&shown](QDialog& dialog) {
            shown = dialog.findChild<QTextBrowser*>()->toPlainText();
            return int(QDialog::Rejected);
        });
        window.musterbriefe_activated(1, 1);
        QVERIFY(shown.contains(QStringLiteral("Einspruch gegen den Einkommensteuerbescheid 2017")));
        QVERIFY(shown.contains(QStringLiteral("Mustermann")));
        // No letter has this number, so a message is asked of the scripted user instead of a
        // dialog; it is the last request recorded.
        window.musterbriefe_activated(99, 1);
        QCOMPARE(answers.last().text, QStringLiteral("Dieser Musterbrief ist nicht vorhanden."));
    }

    void regularBookingsQueued_data()
    {
        QTest::addColumn<bool>("off");
        QTest::newRow("queued") << false;
        QTest::newRow("switched off") << true;
    }

    void regularBookingsQueued()
    {
        QFETCH(bool, off);
        // In the profit determination the queued call asks the accounts for the due bookings.
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2"),
                                QStringLiteral("-COMPONENTSDB_OPTION_COMP_EUE_REGBUCH=1")});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        // The option is worded as a negation: 1 switches the call off, 0 lets it happen.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(off ? 1 : 0), QStringLiteral("doEueDueNotCallRegelmaessigBuchen"),
                                                       OptionSection::Private);
        // The accounts object passes to install, and the pointer kept here is only borrowed. The
        // cast relies on install returning the object it was just given.
        auto* accounts = static_cast<RecordingAccounts*>(
            KontoGlobal::install(ProjektIndex::activeIndex(), std::make_unique<RecordingAccounts>(ProjektIndex::activeIndex())));
        RecordingWindow window;
        window.queueRegularBookingsAfterLoad();
        // Nothing may have run yet: the call is queued, not made at once.
        QVERIFY(accounts->calls.isEmpty());
        // A queued call arrives as a MetaCall event. Only those for this window are delivered, so
        // other posted events cannot disturb the result.
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
        // Switched on, exactly one run with kind 0 is expected; switched off, none at all.
        QCOMPARE(accounts->calls, off ? QList<int>() : QList<int>{0});
    }

    void sharedTexts()
    {
        QCOMPARE(textSieheAufstellungKurz, QStringLiteral("s. Aufst."));
        QCOMPARE(textLtLohnsteuerbescheinigung, QStringLiteral("lt. Lohnsteuerbescheinigung"));
        // The fields follow QFont's string form: family, point size (-1, not set), pixel size,
        // style hint, weight and so on. Courier New is thus 48 pixels high with weight 75, Arial
        // 40 pixels with weight 50.
        QCOMPARE(fontSpecCourierNew, QStringLiteral("Courier New,-1,48,5,75,0,0,0,0,0"));
        QCOMPARE(fontSpecArial, QStringLiteral("Arial,-1,40,5,50,0,0,0,0,0"));
        QCOMPARE(fontSpecStandard, fontSpecArial);
        QFont font;
        QVERIFY(font.fromString(fontSpecTimes));
        QCOMPARE(font.pixelSize(), 40);
        QVERIFY(font.bold());

        // The table carries no length; an entry with number 0 ends it. The 58 headings take the
        // indexes 0 to 57, so the end mark with its empty text is at 58.
        int headings = 0;
        while (bankCsvColumnAliases[headings].number != 0)
            ++headings;
        QCOMPARE(headings, 58);
        QVERIFY(bankCsvColumnAliases[58].text.isEmpty());
        // Compares the headings exactly, in table order, and returns the first match.
        const auto bitOf = [](const QString& heading) {
            for (const ulqsType& alias : bankCsvColumnAliases) {
                if (alias.text == heading)
                    return alias.number;
            }
            // Returned for a heading that is not in the table. It equals none of the single bits
            // expected below, so a missing heading fails the comparison.
            return quint32(0xFFFFFFFF);
        };
        // Each number is one bit, so the columns recognised in a file can be combined in one
        // value: 0x100 is bit 8, 0x800 bit 11, 0x80000 bit 19 and 0x100000 bit 20.
        QCOMPARE(bitOf(QStringLiteral("VWZ 7")), 0x100u);
        QCOMPARE(bitOf(QStringLiteral("AgName1")), 0x800u);
        QCOMPARE(bitOf(QStringLiteral("Kontonummer/IBAN")), 0x80000u);
        QCOMPARE(bitOf(QStringLiteral("BLZ/BIC")), 0x100000u);

        // The names stand in the order of the table, because the loop compares them index by
        // index.
        const QStringList names{"filesave", "print", "undo", "redo", "editcut", "editcopy", "editpaste", "searchfind", "fileopen"};
        for (int i = 0; i < names.size(); ++i) {
            const ToolbarImage& image = toolbarImageTable[i];
            QCOMPARE(QString::fromLatin1(image.name), names.at(i));
            // qUncompress returns an empty array when the data is damaged, which the size check on
            // the next line turns into a failure.
            const QByteArray pixels = qUncompress(image.data, image.length);
            // 22 by 22 pixels of four bytes each make 1936 bytes. This must be certain before
            // QImage reads the buffer, as it cannot check the length itself.
            QCOMPARE(pixels.size(), 22 * 22 * 4);
            // QImage uses the buffer without copying it, so the pixels must live at least as long
            // as the picture; declared first, they are destroyed after it.
            const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), 22, 22, QImage::Format_ARGB32);
            QVERIFY(!picture.isNull());
        }
        // Nine images fill the indexes 0 to 8; the entry after them has neither name nor data and
        // marks the end of the table.
        QVERIFY(!toolbarImageTable[9].name && !toolbarImageTable[9].data);
    }
};

FENU_TEST_MAIN(MenusTest)
#include "tst_menus.moc"
