/*
 * Sends command ids to the main window and checks what each one does: its result, the operations
 * it calls, the questions it asks and the commands it posts. Many tests use a CommandWindow, which
 * records heavy operations as text instead of running them, together with a
 * ScriptedUserInteraction that holds the user's answers in advance. Options, current mode, active
 * case and dialog stack are global, so a test sets them before it sends a command, and init and
 * cleanup renew the environment around every row. Tests that need other program arguments call
 * ModeFixture::startWith again before they build their window. The end-to-end tests use the plain
 * RecordingWindow, so that switching, saving and closing really happen.
 */
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "mvpeer.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/message/messagetext.h"
#include "widgets/dialog/dialogbutton.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/fenufunc.h"
#include "mainapp/firstchancecommands.h"
#include "mainapp/mainwindowcommands.h"
#include "mainapp/viewcontroller.h"
#include "mandverw/mvmsg.h"
#include "plausi/kvoplausilisten.h"
#include "gui/menu/vncommanddefinition.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>

using FenuTest::RecordingWindow;
using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;

namespace {

// The main window with the operations of later parts replaced by records.
class CommandWindow : public RecordingWindow
{
public:
    // Starts without a view controller. A test that depends on one has to put it in itself, as
    // startInterview does, and take it out again before deleting it.
    CommandWindow() : RecordingWindow(RecordingWindow::RunsAsTheProgram) { removeViewController(); }

    // Records in call order, compared as literal text. Booleans appear as 0 or 1, so a changed
    // format string in an override breaks the expectations in the tables.
    QStringList calls;
    // The value the replaced switchModeTo returns. Set it to false before sending a command to
    // play a mode switch that was refused.
    bool switchAnswer = true;

    bool toggleLotse(const bool& refreshOnly) override
    {
        calls << QStringLiteral("toggleLotse(%1)").arg(refreshOnly);
        return false;
    }
    bool filterDlgPurForCurrentMode(bool& go, bool flag) override
    {
        calls << QStringLiteral("filterDlgPurForCurrentMode(%1,%2)").arg(go).arg(flag);
        return false;
    }
    // Returns 1 and leaves the reference parameters untouched, so the caller goes on with the
    // values it passed in. Only mode and path are recorded; an empty path gives
    // "runDueAuswahlDialog(1,)".
    int runDueAuswahlDialog(PROGRAM_MODE mode, const QString& path, int&, ProjektIndex, int&, bool) override
    {
        calls << QStringLiteral("runDueAuswahlDialog(%1,%2)").arg(quint32(mode), 0, 16).arg(path);
        return 1;
    }
    // The mode is written in hexadecimal without a prefix, so the expected text
    // "switchModeTo(4000000,0)" means mode 0x4000000 with flag 0. The current mode of the program
    // does not change, because the real switch is not run.
    bool switchModeTo(const CasePassage&, PROGRAM_MODE mode, int flag) override
    {
        calls << QStringLiteral("switchModeTo(%1,%2)").arg(quint32(mode), 0, 16).arg(flag);
        return switchAnswer;
    }
    // An empty path is recorded as "reloadLastProject()", which is how the tests tell a reload
    // without a text parameter from one that names a file.
    int reloadLastProject(const QString& path) override
    {
        calls << QStringLiteral("reloadLastProject(%1)").arg(path);
        return 0;
    }
    void restartModeSelection(const CasePassage&, bool value, bool keep) override
    {
        calls << QStringLiteral("restartModeSelection(%1,%2)").arg(value).arg(keep);
    }
    bool toggleFormViewer() override
    {
        calls << QStringLiteral("toggleFormViewer");
        return false;
    }
    int resetDefaultViewer(bool select) override
    {
        calls << QStringLiteral("resetDefaultViewer(%1)").arg(select);
        return 0;
    }
};

const QString notBuilt = QStringLiteral(" ist in dieser Ausbaustufe nicht verfügbar");

// Writes to the private section, the same one privateOption reads. The section is part of the
// address of an option, so both helpers must keep using the same one.
void setPrivate(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Private);
}

int privateOption(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private).toInt();
}

// Gives the active case a last name, which serves two purposes: the case then counts as unsaved,
// and lastName() can later show whether the case was kept or replaced by an empty one.
void changeCase()
{
    ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(QStringLiteral("Muster")));
}

QString lastName()
{
    return ModeFixture::activeCase()->getValue(CaseFileFixture::kLastName).toQString();
}

// Runs the command synchronously and returns its result: in these tests 1 means the window handled
// it and 0 that it went on to the base class or was not carried out. The result is a long, so
// expectations are written as 1l and 0l, since QCOMPARE wants the same type on both sides.
long send(QObject& window, unsigned id, unsigned parameter = 0)
{
    return SendQtWmCommand(window, id, parameter);
}

// A help-association connector that records what the program tells it;
// with an error text its first call throws.
class ClosingConnector : public vnPlhImport
{
public:
    // Registers itself as the one global connector for as long as it lives. The destructor takes
    // the registration back, so that no later test reaches a destroyed object.
    ClosingConnector() { vnPlhImport::setInstance(this); }
    ~ClosingConnector() override { vnPlhImport::setInstance(nullptr); }

    bool isConnected() const override { return true; }
    void steuerdatenGeschlossen(const QString& text, int kind) override
    {
        // The call is recorded before the exception is thrown, so a failing call still shows up in
        // calls.
        calls << QStringLiteral("steuerdatenGeschlossen(%1,%2)").arg(text).arg(kind);
        if (!error.isEmpty())
            throw vnErrorException(1, error);
    }
    // Recorded so that a test can see the order: Lock must come after steuerdatenGeschlossen, and
    // must be absent when that call threw.
    void Lock() override { calls << QStringLiteral("Lock"); }

    // Empty means success. A test that wants the failure has to fill it before it sends the
    // command.
    QString error;
    QStringList calls;
};

// A dialog the commands find open.
class OpenDialogAt : public zWinDialog
{
public:
    // Carries nothing but the path, which is enough for commands that look at the dialog stack to
    // find an open dialog.
    explicit OpenDialogAt(const QString& path) : zWinDialog(path, 0) {}
};

} // namespace

class MainCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every row of every test, so options and case start fresh each time.
    // A test that calls startWith again replaces this start with its own arguments.
    void init() { ModeFixture::startWith({}); }
    void cleanup() { ModeFixture::cleanUp(); }

    // An entry with nothing to do says so in the status bar and changes
    // nothing.
    void nothingToDoIsSaid_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("said");
        // The case comes fresh from init, so there is no last edited page to go back to.
        QTest::newRow("last changed page, none yet")
            << int(CommandId::ReopenLastChangedForm) << "In diesem Fall wurde noch keine Seite bearbeitet.";
        QTest::newRow("to the return, already there")
            << int(CommandId::CloseStartPage) << "Die Startseite ist nicht geöffnet: Sie sind bereits in Ihrem Fall.";
    }
    void nothingToDoIsSaid()
    {
        QFETCH(int, command);
        CommandWindow window;
        // The start page has to be closed first: the row for CloseStartPage expects the message
        // that appears when there is no start page left to close.
        window.closeBackStage(QStringLiteral("donotopen"));
        ScriptedUserInteraction script;
        send(window, unsigned(command));
        QTEST(window.statusBar()->currentMessage(), "said");
        // The message belongs in the status bar alone; a message box would appear in the
        // transcript.
        QCOMPARE(script.transcript().size(), 0);
    }

    // 1412 offers the theme filter before the guide until the case's
    // protocol notes that it ran.
    void guideToggleOffersTheThemeFilterOnce_data()
    {
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QStringList>("calls");
        // The order matters: the filter comes first, then the guide. The recorded filter returns
        // false and the guide is toggled all the same, so the result of the filter must not stop
        // it.
        QTest::newRow("not yet") << false << QStringList{"filterDlgPurForCurrentMode(1,0)", "toggleLotse(1)"};
        QTest::newRow("ran") << true << QStringList{"toggleLotse(1)"};
    }

    void guideToggleOffersTheThemeFilterOnce()
    {
        QFETCH(bool, ran);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        // The option has to be on for the filter to be offered in this test. In the second row it
        // stays on as well, so only the protocol entry makes the difference.
        vnOptionsGlobal::updateOptionData(DatenTyp(true), QStringLiteral("Themefilter"));
        if (ran)
            ProjektIndex::activeIndex().GetProtokoll()->Add(Protokoll_::Themenfilter, 2018, QStringLiteral("1"));
        CommandWindow window;
        send(window, CommandId::ToggleGuide, 1);
        QTEST(window.calls, "calls");
    }

    // 1251 brings the profit determination's parts of the window up to date:
    // the interface with the caption of its year.
    void profitGuiUpdate()
    {
        // A local window that counts the two updates and then passes them on to the base class, so
        // the real refresh still runs and its nested calls are counted too.
        struct Window : CommandWindow
        {
            QList<int> updates;
            int profitCaptions = 0;
            void updateGui(int flags) override
            {
                updates << flags;
                CommandWindow::updateGui(flags);
            }
            int updateEuerGui() override
            {
                ++profitCaptions;
                return CommandWindow::updateEuerGui();
            }
        } window;
        send(window, CommandId::UpdateProfitGui);
        // Asks only that flag 8 is among the updates, since further refreshes do no harm. The
        // caption, however, must be set exactly once.
        QVERIFY(window.updates.contains(8));
        QCOMPARE(window.profitCaptions, 1);
    }

    // Ids through both switches: the callee, the result, and what an
    // operation not built yet logs from the ledger.
    void routing_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text"); // empty: no text parameter
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("logged"); // a not-built operation, or empty

        using namespace CommandId;
        const QString none;
        // clang-format off
        QTest::newRow("reset after a file command") << int(RestartModeSelection) << none << 0 << 1 << QStringList{"restartModeSelection(1,1)"} << none;
        // The text parameter is taken as the path of the file to load again.
        QTest::newRow("reload the last case by text") << int(ReloadLastProject) << "/f/a.tolm2017" << 0 << 1 << QStringList{"reloadLastProject(/f/a.tolm2017)"} << none;
        // A number is no path: parameter 7 without a text leads to a reload with an empty path.
        QTest::newRow("reload the last case") << int(ReloadLastProject) << none << 7 << 1 << QStringList{"reloadLastProject()"} << none;
        // A refused switch still counts as handled. The result is 1, while the empty call list
        // shows that switchModeTo was never reached.
        QTest::newRow("switch into a mode the edition lacks") << int(SwitchToUnnamed1000) << none << 0 << 1 << QStringList{} << none;
        QTest::newRow("guide toggle") << int(ToggleGuide) << none << 1 << 1 << QStringList{"toggleLotse(1)"} << none;
        // Takes the first id that ThemeFilter holds. The second argument is 1 here, whereas the
        // filter offered by the guide toggle is called with 0.
        QTest::newRow("theme filter") << int(ThemeFilter.begin()->first) << none << 0 << 1 << QStringList{"filterDlgPurForCurrentMode(1,1)"} << none;
        QTest::newRow("separate or merge") << int(SeparateOrMergeSpouses) << none << 0 << 1 << QStringList{"toggleFormViewer"} << none;
        QTest::newRow("takeover from last year's file") << int(DataTakeover) << none << 0 << 1 << QStringList{"toggleFormViewer"} << none;
        QTest::newRow("batch takeover, nothing chosen") << int(BatchTakeover) << none << 0 << 1 << QStringList{} << none;
        QTest::newRow("takeover selection") << int(NewCaseOrTakeover) << none << 0 << 1 << QStringList{"runDueAuswahlDialog(1,)"} << none;
        // No call is expected in the list because this selection is recorded elsewhere; the
        // routing test checks it in viewerSelections.
        QTest::newRow("default viewer") << int(CommandId::SelectDefaultViewer) << none << 0 << 1 << QStringList{} << none;
        QTest::newRow("navigation mode") << int(ToggleNaviMode) << none << 0 << 1 << QStringList{"resetDefaultViewer(1)"} << none;
        // This row and the two after it expect 0, the result that hands the command on to the base
        // class.
        QTest::newRow("undo, then base") << int(Undo) << none << 0 << 0 << QStringList{} << none;
        QTest::newRow("no sibling: base") << int(SiblingNone) << none << 0 << 0 << QStringList{} << none;
        QTest::newRow("no table has it") << int(PassedToFramework) << none << 0 << 0 << QStringList{} << none;
        // clang-format on
    }

    void routing()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(int, parameter);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        QFETCH(QString, logged);
        // Set before the window is built, because the rows depend on it: the takeover selection,
        // for example, is expected with mode 1, which is income tax.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        CommandWindow window;
        KvoPlatformApi::LogCapture log;
        ScriptedUserInteraction script;

        // The event is built by hand because send() can pass only a number, and some rows need a
        // text parameter as well.
        vnCommandEvt evt(&window, id, parameter);
        if (!text.isEmpty())
            evt.setStringValue(text);
        // The script is in place before this call, so a command that asks something meets the
        // script and not a real message box.
        QCOMPARE(window.command(&evt), result);

        QCOMPARE(window.calls, calls);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged + notBuilt));
        // The default viewer has to be selected exactly once, with the value false; neither a
        // second selection nor true would match.
        if (id == CommandId::SelectDefaultViewer)
            QCOMPARE(window.viewerSelections, QList<bool>{false});
        // The id for "no sibling" has no program to start, so it must not report a missing one
        // either.
        if (id == CommandId::SiblingNone)
            QVERIFY(script.transcript().isEmpty());
    }

    // A switch id enters its mode; its parameter follows as LoadCaseFile,
    // also when the mode was refused.
    void switchIdWithParameter_data()
    {
        QTest::addColumn<bool>("entered");
        QTest::newRow("entered") << true;
        QTest::newRow("refused") << false;
    }

    void switchIdWithParameter()
    {
        QFETCH(bool, entered);
        CommandWindow window;
        // Has to be set before the command is sent, because the replaced switch returns it at
        // once. Both rows expect the same calls and the same posted command.
        window.switchAnswer = entered;
        QCOMPARE(send(window, CommandId::SwitchToIncomeTax, 7), 1l);
        // Parameter 7 does not show up in the switch itself: flag 0 is passed, and the parameter
        // travels on with the posted command.
        QCOMPARE(window.calls, QStringList{"switchModeTo(1,0)"});
        // Drops the records of the command just sent, so that the comparison below sees only what
        // was posted and is delivered now.
        window.commands.clear();
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::LoadCaseFile});
    }

    // Open input dialogs close first; the switch then goes on.
    void switchClosesTheOpenDialogs()
    {
        CommandWindow window;
        // Puts a dialog on the global stack as if the user had left it open. The command has to
        // take it down before it switches.
        GetFensterStack(1)->push(new OpenDialogAt(QStringLiteral("AA[M]\\AA0001")));
        QCOMPARE(send(window, CommandId::SwitchToLogbook), 1l);
        QVERIFY(!GetFensterStack(1)->GetTop());
        // Looks for the switch among the calls and prints the whole list on failure. Closing the
        // dialog may leave other records, which do not matter here.
        QVERIFY2(window.calls.contains("switchModeTo(4000000,0)"), qPrintable(window.calls.join(QLatin1Char(' '))));
    }

    // A switch that cannot happen says why and leaves the open case and its
    // dialog as they were.
    void impossibleSwitchSaysWhy()
    {
        // Income tax is already the current mode, so the first command below has nowhere to go.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        CommandWindow window;
        GetFensterStack(1)->push(new OpenDialogAt(QStringLiteral("AA[M]\\AA0001")));
        ScriptedUserInteraction script;
        // Two kinds of refusal in turn: the mode that is already open is reported in the status
        // bar, the mode this edition lacks in a message box. Both commands return 1, as they were
        // dealt with.
        QCOMPARE(send(window, CommandId::SwitchToIncomeTax), 1l);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Dieser Programmteil ist schon geöffnet."));
        QCOMPARE(send(window, CommandId::SwitchToUnnamed1000), 1l);
        QCOMPARE(script.last().title, QStringLiteral("Programmteil wechseln"));
        // Only the end of the sentence is fixed, because it begins with the name of the refused
        // mode.
        QVERIFY(script.last().text.endsWith(QStringLiteral("gehört nicht zu dieser Ausgabe des Programms.")));
        QVERIFY(GetFensterStack(1)->GetTop());
        QVERIFY(window.calls.isEmpty());
        // The refusals left the dialog on the stack, which is global, so the test empties it for
        // those that follow.
        GetFensterStack(1)->KillAll();
    }

    // Every switch of the catalogue into a mode this edition lacks names the
    // mode it refuses.
    void refusedSwitchNamesTheMode()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        CommandWindow window;
        int refused = 0;
        // Walks through the whole command catalogue, so a switch command added there later is
        // covered without a change here.
        for (const vnCommandDef& command : vnCommandDefinition::instance().commands()) {
            // Separators and other entries that are no commands are skipped, as are ids outside
            // SwitchMode. Quit is left out by name, since it would end the program instead of
            // switching.
            if (command.kind != vnCommandDef::Command || !CommandId::contains(CommandId::SwitchMode, command.id)
                || command.id == CommandId::Quit)
                continue;
            // A new script for each command, so its transcript holds only what this one command
            // said.
            ScriptedUserInteraction script;
            send(window, command.id);
            // Commands that switched without a word or showed another message are not refusals,
            // and are not counted.
            if (script.transcript().isEmpty() || script.last().title != QLatin1String("Programmteil wechseln"))
                continue;
            ++refused;
            // An empty pair of quotation marks in the text would mean that no name was found for
            // the mode. The key of the command is printed so the entry can be found.
            QVERIFY2(!script.last().text.contains(QStringLiteral("„“")), qPrintable(command.key));
        }
        // Without this check the test would also pass if no command had been refused at all and
        // the loop had compared nothing.
        QVERIFY(refused > 0);
    }

    // A mode the edition lacks is refused and the window stays in its mode.
    void switchIntoAMissingModeIsRefused()
    {
        // Uses the plain RecordingWindow because CommandWindow would replace switchModeTo, and the
        // mode could then never change, refused or not.
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        // States the precondition: if this edition had the mode, the check at the end would prove
        // nothing about a refusal.
        QVERIFY(!KVO::Project::isModiAvailible(PROGRAM_MODE::UNNAMED_800));
        ScriptedUserInteraction script;
        QCOMPARE(send(window, CommandId::SwitchToUnnamed800), 1l);
        QCOMPARE(quint32(KVO::Project::getCurrentModi()), quint32(PROGRAM_MODE::EST));
    }

    // A switch command takes the program into its mode.
    void switchCommandsEnterTheirMode_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("call");
        using namespace CommandId;
        // The mode appears in the call as a hexadecimal number, so "80" for VAT is 0x80 and "200"
        // for the profit determination is 0x200.
        QTest::newRow("co-payment exemption") << int(SwitchToCoPaymentExemption) << "switchModeTo(80000,0)";
        QTest::newRow("logbook") << int(SwitchToLogbook) << "switchModeTo(4000000,0)";
        QTest::newRow("VAT") << int(SwitchToVat) << "switchModeTo(80,0)";
        QTest::newRow("profit determination") << int(SwitchToProfitDetermination) << "switchModeTo(200,0)";
    }

    void switchCommandsEnterTheirMode()
    {
        QFETCH(int, id);
        QFETCH(QString, call);
        CommandWindow window;
        send(window, unsigned(id));
        // The switch only has to be among the calls; the message lists all of them when it is
        // missing.
        QVERIFY2(window.calls.contains(call), qPrintable(window.calls.join(QLatin1Char(' '))));
    }

    // Leaving the open case: the save question and its answers, the question
    // without unsaved data, and the re-entry guard.
    void leaveCase_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("fromStartPage");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<bool>("left");
        using namespace CommandId;
        // clang-format off
        QTest::newRow("close, save fails") << int(CloseCase) << true << false << int(DialogButton::Save) << 0 << false;
        // A cancelled question and a failed save both keep the case. The save result of 1 in this
        // row plays no part, since nothing is saved after Cancel.
        QTest::newRow("close, cancel") << int(CloseCase) << true << false << int(DialogButton::Cancel) << 1 << false;
        QTest::newRow("close, saved") << int(CloseCase) << true << false << int(DialogButton::Save) << 1 << true;
        QTest::newRow("close, not saved") << int(CloseCase) << true << false << int(DialogButton::Discard) << 1 << true;
        // Without unsaved data a new case is still confirmed with Yes or No, except when the
        // command comes from the start page, where no question is expected.
        QTest::newRow("new, unchanged, from the start page") << int(NewCase) << false << true << -1 << 1 << true;
        QTest::newRow("new, unchanged, yes") << int(NewCase) << false << false << int(DialogButton::Yes) << 1 << true;
        QTest::newRow("new, unchanged, no") << int(NewCase) << false << false << int(DialogButton::No) << 1 << false;
        // clang-format on
    }

    void leaveCase()
    {
        QFETCH(int, id);
        QFETCH(bool, changed);
        QFETCH(bool, fromStartPage);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(bool, left);
        CommandWindow window;
        window.setCaseOpen(true);
        // The recording window returns this value from its save. With 0 the command must behave as
        // if the file could not be written and stay in the case.
        window.saveResult = saveResult;
        window.realSaves = false;
        // The last name is set in unchanged rows too, and only the mark for unsaved data is taken
        // away afterwards. That way lastName() can show in every row whether the case was left.
        changeCase();
        if (!changed)
            ModeFixture::activeCase()->ClearSichernNoetig();
        // The property marks the command as coming from the start page, which spares the question
        // in the row that sets it.
        if (fromStartPage)
            window.setProperty("fromBackstage", QStringLiteral("1"));
        ScriptedUserInteraction script;
        // Rows with -1 script no answer, because no question may come up; the size of the
        // transcript checks that below.
        if (answer >= 0)
            script.answerChoice(answer);

        QCOMPARE(send(window, unsigned(id)), 1l);

        QCOMPARE(script.transcript().size(), answer >= 0 ? 1 : 0);
        // Saving is tried once when Save was chosen and not at all otherwise. A failed attempt
        // counts as well.
        QCOMPARE(window.saves, answer == int(DialogButton::Save) ? 1 : 0);
        // Leaving puts an empty case in place of the old one, so the last name is gone exactly
        // when the case was left.
        QCOMPARE(lastName().isEmpty(), left);
        // Only CloseCase ends with no case open. After "new, unchanged, yes" left is true, but the
        // id is NewCase, so the window must still show an open case.
        QCOMPARE(window.isCaseOpen(), !(left && id == CommandId::CloseCase));
        // The re-entry guard must be back at 0 on every way out, also after Cancel or a failed
        // save. A guard left at 1 would make the next command of this id return without doing
        // anything.
        QCOMPARE(window.property("vnFenuCommandMutex_" + QByteArray::number(id)).toInt(), 0);
        // A case that was kept must still be marked as unsaved, or the next close would drop the
        // changes without the save question.
        if (!left && changed)
            QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
    }

    // A second close inside the first one's question returns at once.
    void closeInsideItsQuestion()
    {
        CommandWindow window;
        window.setCaseOpen(true);
        // Starts at -1, a value the command does not return here, so the check at the end also
        // shows that the nested call really took place.
        long nested = -1;
        int guardSeen = 0;
        // The question is a message box: answer it by running the command again.
        class Reentering : public KvoServices::UserInteraction
        {
        public:
            std::function<void()> during;
            // Runs the nested command while the outer question is still open, then answers No, so
            // the outer close leaves the case alone.
            KvoServices::UserAnswer ask(const KvoServices::UserRequest&) override
            {
                during();
                return KvoServices::UserAnswer::choice(DialogButton::No);
            }
        } reentering;
        // Without the guard the nested close would ask again, which would call this function again
        // and so on without end. With it the inner command returns 1 at once, and the guard reads
        // 1 while the outer one is running.
        reentering.during = [&] {
            nested = send(window, CommandId::CloseCase);
            guardSeen = window.property("vnFenuCommandMutex_" + QByteArray::number(CommandId::CloseCase)).toInt();
        };
        // install returns the handler that was active before. It has to be put back, because the
        // new one is a local object that dies at the end of this test.
        KvoServices::UserInteraction* previous = KvoServices::UserInteraction::install(&reentering);
        QCOMPARE(send(window, CommandId::CloseCase), 1l);
        KvoServices::UserInteraction::install(previous);
        QCOMPARE(nested, 1l);
        QCOMPARE(guardSeen, 1);
        // Once the outer command has finished the guard is free again, although its question was
        // answered with No.
        QCOMPARE(window.property("vnFenuCommandMutex_" + QByteArray::number(CommandId::CloseCase)).toInt(), 0);
    }

    // The quit box of the second product line: back to the start, end, or
    // no answer (the open case stays as it was).
    void quitBox_data()
    {
        QTest::addColumn<int>("answer"); // position; -1 closed without an answer
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QList<int>>("posted");
        // Choosing the way back does not close the case directly: Quit posts CloseCase, which runs
        // when the events are delivered.
        QTest::newRow("back to the start") << 0 << false << QList<int>{CommandId::CloseCase};
        QTest::newRow("end the program") << 1 << true << QList<int>{};
        QTest::newRow("no answer") << -1 << false << QList<int>{};
    }

    void quitBox()
    {
        QFETCH(int, answer);
        QFETCH(bool, ended);
        QFETCH(QList<int>, posted);
        // The quit box depends on the program arguments, so the start made by init is replaced
        // before the window exists.
        ModeFixture::startWith({QStringLiteral("-progid=NV_STD")});
        CommandWindow window;
        window.mainWidgetFactory()->closeBackStage();
        window.setCaseOpen(true);
        // The name is set so the end of the test can tell a case that was closed, which has lost
        // its name, from one that stayed.
        window.setFName(QStringLiteral("/tmp/fall.tolm2017"));
        // The spy has to be connected before Quit is sent, since the window may close during that
        // call.
        QSignalSpy closed(&window, &vnCommonMainWindow::mainWindowClosed);
        KvoPlatformApi::LogCapture log;
        ScriptedUserInteraction script;
        // The answer is the position of the button, 0 or 1. With -1 the box is closed without
        // choosing one.
        if (answer >= 0)
            script.answerChoice(answer);
        else
            script.answerNothing();

        QCOMPARE(send(window, CommandId::Quit), 1l);

        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Choice);
        QCOMPARE(script.last().title, QStringLiteral("Beenden"));
        QCOMPARE(script.last().buttons,
                 (QStringList{QStringLiteral("Zurück zur Programmauswahl"), QStringLiteral("Programm beenden")}));
        QCOMPARE(closed.count(), ended ? 1 : 0);
        // EndChosen is set only by the second button; quitAfterTheEndWasChosen shows that this
        // flag spares the question the next time.
        QCOMPARE(window.isFlag(MainWindowCommands::EndChosen), ended);
        // postedCommands also lets the posted CloseCase run. The checks on questions, open case
        // and file name therefore have to come after it.
        window.commands.clear();
        QCOMPARE(window.postedCommands(), posted);
        // Back to the start closes the case without a further question.
        QCOMPARE(script.transcript().size(), 1);
        // Only answer 0 closes the case. After "end the program" and after no answer at all it is
        // still open.
        QCOMPARE(window.isCaseOpen(), answer != 0);
        // Without an answer the case keeps its name.
        QCOMPARE(window.getFName().isEmpty(), answer == 0);
    }

    // After the user chose to end (0x8000), a further quit asks nothing.
    void quitAfterTheEndWasChosen()
    {
        ModeFixture::startWith({QStringLiteral("-progid=NV_STD")});
        CommandWindow window;
        window.mainWidgetFactory()->closeBackStage();
        // Sets the flag directly in place of answering the box, so the transcript below holds only
        // what this one Quit asked.
        window.setFlag(MainWindowCommands::EndChosen);
        QSignalSpy closed(&window, &vnCommonMainWindow::mainWindowClosed);
        ScriptedUserInteraction script;
        QCOMPARE(send(window, CommandId::Quit), 1l);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(closed.count(), 1);
    }

    // A new empty case: with or without the questions.
    void newEmptyCase_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("reset");
        using namespace CommandId;
        // The two that discard by their names confirm unsaved changes.
        QTest::newRow("without check, cancel: base") << int(NewEmptyCaseWithoutCheck) << true << int(DialogButton::Cancel)
                                                     << false;
        QTest::newRow("without check, discard") << int(NewEmptyCaseWithoutCheck) << true << int(DialogButton::Discard)
                                                << true;
        // With nothing unsaved all three commands may skip their question, as there is nothing to
        // lose; this row and the "checked" one further down show it for two of them.
        QTest::newRow("without check, nothing unsaved") << int(NewEmptyCaseWithoutCheck) << false << -1 << true;
        QTest::newRow("at once, cancel: base") << int(NewEmptyCaseAtOnce) << true << int(DialogButton::Cancel) << false;
        QTest::newRow("at once, discard") << int(NewEmptyCaseAtOnce) << true << int(DialogButton::Discard) << true;
        QTest::newRow("checked, nothing unsaved") << int(NewEmptyCaseChecked) << false << -1 << true;
        // The checked one asks the save question.
        QTest::newRow("checked, unsaved, cancel: base") << int(NewEmptyCaseChecked) << true << int(DialogButton::Cancel)
                                                        << false;
        QTest::newRow("checked, unsaved, not saved") << int(NewEmptyCaseChecked) << true << int(DialogButton::Discard)
                                                     << true;
    }

    void newEmptyCase()
    {
        QFETCH(int, id);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, reset);
        CommandWindow window;
        // No file is involved in these rows: the case is either fresh from init or has just been
        // given a last name.
        if (changed)
            changeCase();
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        // Result 0 after Cancel passes the command on to the base class, while 1 means that the
        // new case was made here.
        QCOMPARE(send(window, unsigned(id)), reset ? 1l : 0l);
        QCOMPARE(script.transcript().size(), answer >= 0 ? 1 : 0);
        // The title tells the two questions apart. The checked command offers to save, the other
        // two only ask whether the data may be discarded.
        if (answer >= 0)
            QCOMPARE(script.last().title, id == CommandId::NewEmptyCaseChecked ? QStringLiteral("Änderungen speichern")
                                                                               : QStringLiteral("Daten verwerfen"));
        // Both values are 0 here, while the restart after a file command in the routing table
        // passes 1 and 1. After Cancel the restart must not happen at all.
        QCOMPARE(window.calls, reset ? QStringList{"restartModeSelection(0,0)"} : QStringList{});
    }

    // The client management hands the window back: with code 0 a new case
    // follows through CloseCase without a question; code 1 with the ribbon
    // only refreshes.
    void handBackFromClientManagement_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("posted");
        QTest::newRow("code 0") << 0 << QList<int>{CommandId::CloseCase};
        // Of the three codes only 1 posts nothing. The other two lead to the same CloseCase and
        // differ only in the mode that is stored.
        QTest::newRow("code 1") << 1 << QList<int>{};
        QTest::newRow("code 2") << 2 << QList<int>{CommandId::CloseCase};
    }

    void handBackFromClientManagement()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, posted);
        CommandWindow window;
        // Puts the window into the hidden state that BackToClientManagement leaves behind, so the
        // check below can show that the return clears it.
        window.setFlag(MainWindowCommands::HiddenForClientManagement);
        ScriptedUserInteraction script;
        QCOMPARE(send(window, CommandId::ReturnFromClientManagement, unsigned(code)), 1l);
        QVERIFY(!window.isFlag(MainWindowCommands::HiddenForClientManagement));
        // The code is kept as the new client-management mode, so 0 also switches that mode off.
        QCOMPARE(HortelParameter::getInstanz()->isMVMode(), code);
        window.commands.clear();
        QCOMPARE(window.postedCommands(), posted);
        // Checked only after the posted commands have run, because a question asked by CloseCase
        // would appear there and not during the first command.
        QVERIFY(script.transcript().isEmpty());
    }

    // Back to the client management without unsaved data outside it asks
    // for a new client first; No leaves it to the base class.
    void backToClientManagementAsks()
    {
        CommandWindow window;
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::No);
        // Result 0 is the point of this test: after No the window does not handle the command and
        // the base class gets it.
        QCOMPARE(send(window, CommandId::BackToClientManagement), 0l);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Neuer Mandant?"));
        QCOMPARE(script.last().text, QStringLiteral("Wollen Sie einen neuen Mandanten auswählen?"));
    }

    // In client-management mode 1253 hides the window, sets status bit 1
    // and tells the bound peer alone; 1254 unbinds the link.
    void backToClientManagementTellsTheBoundPeer()
    {
        ModeFixture::startWith({QStringLiteral("-mv=1")});
        CommandWindow window;
        FenuTest::MvPeer link;
        // A second peer that is connected but not bound. It exists only to show further down that
        // it is told nothing.
        const auto other = link.connect(QStringLiteral("mv"));
        // Called here so that the binding exists before the command looks for it; the later call
        // asks the same link for the notification.
        link.bound();
        ScriptedUserInteraction script;
        QCOMPARE(send(window, CommandId::BackToClientManagement), 1l);
        QVERIFY(window.isFlag(MainWindowCommands::HiddenForClientManagement));
        QCOMPARE(vn_mvGetStatus(), int(MV_STATUS_BACK));
        // The message comes over a connection and may take a while, so the wait is generous. It
        // ends early when the message arrives.
        const auto notice = link.bound().waitForNotification(5000);
        QVERIFY(notice);
        QCOMPARE(notice->message, QStringLiteral("mv_waitfor_fenu"));
        // Proving that nothing arrives always costs the full wait, which is why this one is short.
        QVERIFY(!other->waitForNotification(100));
        QCOMPARE(send(window, CommandId::ReturnFromClientManagement, 0), 1l);
        QVERIFY(!vn_mvIsBound());
    }

    // The end in client-management mode tells the bound peer once the
    // window has closed; a close that a dependent program refuses tells it
    // nothing.
    void endTellsTheClientManagement_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("closed") << false;
        QTest::newRow("refused") << true;
    }

    void endTellsTheClientManagement()
    {
        QFETCH(bool, refused);
        ModeFixture::startWith({QStringLiteral("-progid=NV_STD"), QStringLiteral("-mv=1")});
        CommandWindow window;
        window.mainWidgetFactory()->closeBackStage();
        FenuTest::MvPeer link;
        link.bound();
        // The check stands in for programs that depend on this one: a result other than 0 refuses
        // the close. The value is captured by copy, so the function does not refer to a local
        // variable of this test.
        vn_setDependentProgramsCheck([refused] { return refused ? 1 : 0; });
        QSignalSpy closed(&window, &vnCommonMainWindow::mainWindowClosed);
        QCOMPARE(send(window, CommandId::Quit), 1l);
        // A refused close still returns 1 for the command, so only the missing signal shows that
        // the window stayed open.
        QCOMPARE(closed.count(), refused ? 0 : 1);
        // The refused row waits for a message that must not come and would always use up the whole
        // time, hence 200 in place of 5000.
        const auto notice = link.bound().waitForNotification(refused ? 200 : 5000);
        QCOMPARE(bool(notice), !refused);
        if (notice) {
            QCOMPARE(notice->message, QStringLiteral("WM_COMMAND"));
            QCOMPARE(QList<quint32>({notice->w, notice->l}), QList<quint32>({2018, 1}));
        }
    }

    // Back to the help association's platform tells its connector that the
    // tax data were closed, locks it and closes the window; its error is
    // shown and the window stays.
    void backToPlatformTellsTheConnector_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("told") << QString();
        // The markup in this text is deliberate: the test then also covers how text from outside
        // is put into the message.
        QTest::newRow("connector fails") << QStringLiteral("Plattform <b>nicht</b> erreichbar");
    }

    void backToPlatformTellsTheConnector()
    {
        QFETCH(QString, error);
        ModeFixture::startWith({QStringLiteral("-progid=NV_STD")});
        CommandWindow window;
        // Has to exist before the command is sent, because its constructor makes it the connector
        // the command will find.
        ClosingConnector connector;
        connector.error = error;
        QSignalSpy closed(&window, &vnCommonMainWindow::mainWindowClosed);
        ScriptedUserInteraction script;
        QCOMPARE(send(window, CommandId::BackToPlatform), 1l);
        const QString told = QStringLiteral("steuerdatenGeschlossen(,0)");
        // When the first call throws, the connector must not be locked: the closing was never
        // reported, and the window stays open for the user.
        const QStringList calls = error.isEmpty() ? QStringList{told, QStringLiteral("Lock")} : QStringList{told};
        QCOMPARE(connector.calls, calls);
        QCOMPARE(closed.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(script.transcript().size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty()) {
            QCOMPARE(script.last().title, QStringLiteral("Fehler"));
            // The expected text is built with the same message functions, so the markup in the
            // error is compared in the form those functions give it, not as raw text.
            QCOMPARE(script.last().text, KvoServices::messageHtml(KvoServices::MessageText(
                                             "Der Datenaustausch mit PLH konnte nicht durchgeführt werden\n"
                                             "aufgrund folgenden Fehlers:\n%1").arg(error)));
        }
    }

    // The booking templates: refused while a booking dialog is open; asked
    // first; the accounts module's part is not built yet.
    void bookingTemplates_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("lastText");
        using namespace CommandId;
        // An open booking dialog refuses the command at once. The refusal is the only message and
        // no answer is scripted for it.
        QTest::newRow("append with a booking dialog open")
            << int(AppendBookingTemplates) << "KONT[M]\\BUCH010" << -1
            << "Bitte schließen Sie erst alle Buchungsfenster, bevor Sie die Standardbuchungsvorlagen an die Liste "
               "der Buchungsvorlagen anfügen.";
        QTest::newRow("delete with a booking dialog open")
            << int(DeleteBookingTemplates) << "KONT[M]\\BUCH010" << -1
            << "Bitte schließen Sie erst alle Buchungsfenster, bevor Sie die Buchungsvorlagen löschen.";
        // After No the question itself is the last message, so the expected text is a part of that
        // question.
        QTest::newRow("append declined") << int(AppendBookingTemplates) << QString() << int(DialogButton::No)
                                         << "Sollen die Standardbuchungsvorlagen erneut";
        // The chart's twelve standard templates; deleted, all are gone.
        QTest::newRow("append") << int(AppendBookingTemplates) << QString() << int(DialogButton::Yes)
                                << "Es wurden 12 Vorlagen in die Liste der Buchungsvorlagen eingefügt.";
        QTest::newRow("delete") << int(DeleteBookingTemplates) << QString() << int(DialogButton::Yes)
                                << "Die Buchungsvorlagen wurden gelöscht.";
    }

    void bookingTemplates()
    {
        QFETCH(int, id);
        QFETCH(QString, dialog);
        QFETCH(int, answer);
        QFETCH(QString, lastText);
        CommandWindow window;
        if (!dialog.isEmpty())
            GetFensterStack(1)->push(new OpenDialogAt(dialog));
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        QCOMPARE(send(window, unsigned(id)), 1l);
        // The table holds only parts of the texts, so the comparison looks for the part inside the
        // last message.
        QVERIFY2(script.last().text.contains(lastText), qPrintable(script.last().text));
        // Yes leads to two messages, the question and the report of what was done. A refusal or a
        // No ends with one.
        QCOMPARE(script.transcript().size(), answer == int(DialogButton::Yes) ? 2 : 1);
    }

    // The sibling program's path by the starter's name, and the failure text.
    void siblingProgramPath_data()
    {
        QTest::addColumn<QString>("starter");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("path");
        using namespace CommandId;
        // The file name of the starter is split at underscores. Only when exactly two parts remain
        // does the first become a prefix: "pro_fenu.sh" gives "pro_", while "fenu" with one part
        // and "a_b_fenu" with three give none.
        QTest::newRow("one part") << "/opt/fenu/fenu" << int(SiblingIncomeTax) << "/bin/Quenz2018";
        QTest::newRow("two parts") << "/opt/fenu/pro_fenu.sh" << int(SiblingReductionApplication)
                                   << "/bin/pro_Lindmar2018";
        QTest::newRow("three parts") << "/opt/fenu/a_b_fenu" << int(SiblingVat) << "/bin/Quenz2018";
        // Empty parts are dropped before counting, so "_pro__fenu_" leaves pro and fenu, which are
        // two parts, and keeps the prefix.
        QTest::newRow("empty parts skipped") << "/opt/fenu/_pro__fenu_" << int(SiblingVat) << "/bin/pro_Quenz2018";
    }

    void siblingProgramPath()
    {
        QFETCH(QString, starter);
        QFETCH(int, id);
        QFETCH(QString, path);
        // The separators are brought to forward slashes first, so the expected paths hold on
        // systems with other separators too.
        QCOMPARE(QDir::fromNativeSeparators(MainWindowCommands::siblingProgramPath(QStringLiteral("/bin"), starter,
                                                                                    quint16(id))),
                 path);
    }

    // A sibling program that is not installed is named as its menu entry
    // names it, with its file and the way to the same mode here.
    void siblingProgramNotInstalled()
    {
        CommandWindow window;
        ScriptedUserInteraction script;
        // A sibling that cannot be started returns 0, unlike a refused mode switch inside the
        // program, which returns 1.
        QCOMPARE(send(window, CommandId::SiblingReductionApplication), 0l);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("Das Programm „Programm zur Lohnsteuer-Ermäßigung“ ist auf "
                                                            "diesem Computer nicht installiert.")),
                 qPrintable(script.last().text));
        // The text has to offer the way out, namely the command that opens the same mode in this
        // program, and further down the file that was looked for.
        QVERIFY(script.last().text.contains(QStringLiteral("Programmteil wechseln")));
        QVERIFY(script.last().text.contains(QStringLiteral("Lindmar2018")));
    }

    // The mode title macro of that text.
    void modeTitleMacro_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // The first argument chooses the form, 0 with the year and 1 without; the second is the
        // number of the mode. If it is left out, the current mode is used.
        QTest::newRow("with year") << "$MODITITLE(0,2)" << "Lohnsteuer-Ermäßigung 2018";
        QTest::newRow("without year") << "$MODITITLE(1,2)" << "Lohnsteuer-Ermäßigung";
        QTest::newRow("current mode") << "$MODITITLE(1)" << "Einkommensteuererklärung";
        // A macro that cannot be resolved stays in the text letter by letter, so it is neither
        // emptied nor replaced by a wrong title.
        QTest::newRow("unknown kind") << "$MODITITLE(5,2)" << "$MODITITLE(5,2)";
        QTest::newRow("not a mode") << "$MODITITLE(0,x)" << "$MODITITLE(0,x)";
    }

    void modeTitleMacro()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        // Only the row without a mode number depends on this: it expects the title of the income
        // tax return.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        QCOMPARE(KvoServices::expandMessageMacros(text), expanded);
    }

    // The update commands' flags.
    void updateFlags_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("flags");
        using namespace CommandId;
        // The low byte of the parameter is added to the base flags: 0x801 with 0x22 gives 0x823.
        // From 0x1200 the low byte is 0, so the base 0x801 remains.
        QTest::newRow("with parameter 0x22") << int(UpdateCheckWithParameter) << 0x22 << 0x823;
        QTest::newRow("parameter's high bytes ignored") << int(UpdateCheckWithParameter) << 0x1200 << 0x801;
        QTest::newRow("without parameter") << int(UpdateCheckWithParameter) << 0 << 0x801;
        // The download ignores the parameter entirely: 0x22 is passed, and the result is still
        // 0x401.
        QTest::newRow("download") << int(UpdateCheckDownload) << 0x22 << 0x401;
        QTest::newRow("question") << int(UpdateCheckQuestion) << 0 << 0x801;
        QTest::newRow("download only") << int(UpdateCheckDownloadOnly) << 0 << 0x401;
    }

    void updateFlags()
    {
        QFETCH(int, id);
        QFETCH(int, parameter);
        QFETCH(int, flags);
        QCOMPARE(FirstChanceCommands::updateFlags(quint16(id), unsigned(parameter)), flags);
    }

    // The update: the question step reads the installed information, the
    // download step is the package manager's; nothing downloaded or run.
    // Every update command says that the system's package manager updates
    // the program, also the first click with a form open, which closes it.
    void updateCheck_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("formOpen");
        QTest::newRow("look for updates") << int(CommandId::UpdateCheckWithParameter) << false;
        QTest::newRow("look for updates, form open") << int(CommandId::UpdateCheckWithParameter) << true;
        QTest::newRow("download") << int(CommandId::UpdateCheckDownload) << false;
        QTest::newRow("download the update") << int(CommandId::UpdateCheckQuestion) << false;
        QTest::newRow("download only, form open") << int(CommandId::UpdateCheckDownloadOnly) << true;
    }

    void updateCheck()
    {
        QFETCH(int, id);
        QFETCH(bool, formOpen);
        CommandWindow window;
        window.mainWidgetFactory()->closeBackStage();
        // Opens a real form through the widget factory, because the command has to close it in the
        // way it would for a user.
        if (formOpen)
            QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("AA[M]\\AA0001")));
        ScriptedUserInteraction script;
        QCOMPARE(send(window, unsigned(id)), 1l);
        QCOMPARE(script.transcript().size(), 1);
        // The question commands report the check of the installed information.
        const bool question = id == CommandId::UpdateCheckWithParameter || id == CommandId::UpdateCheckQuestion;
        QCOMPARE(script.last().title, question ? QStringLiteral("Nach Updates suchen") : QStringLiteral("Hinweis"));
        QVERIFY(script.last().text.contains(QStringLiteral("Paketverwaltung")));
        // Holds in every row: either no form was open or the command has closed it.
        QVERIFY(!GetFensterStack(1)->GetTop());
        window.commands.clear();
        // After the message the window goes back to its default view, whichever update command was
        // sent and whether or not a form was open.
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::DefaultView});
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("no scheme") << "/usr/bin/xterm";
        QTest::newRow("other scheme") << "ftp://example.org/x";
        // The key under which an address is kept is no address itself, so it must be resolved
        // before it is passed to runFile.
        QTest::newRow("macro key") << "WORKSHOP_ELSTERZERTIFIKAT";
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, address);
        QVERIFY(!FirstChanceCommands::runFile(address));
    }

    // "ELSTER-Zertifikat beantragen" opens its help page; without the help
    // it says why and gives the address to copy.
    void certificatePage()
    {
        CommandWindow window;
        ScriptedUserInteraction script;
        // The help needs the main widget of the application. With it set the page opens without a
        // message; with null below, the same command has to explain itself.
        vnCommonApplication::setMainWidget(&window);
        QCOMPARE(send(window, CommandId::WorkshopElsterCertificate), 1l);
        QVERIFY(script.transcript().isEmpty());
        // Also takes the pointer to the local window out of the application before that window is
        // destroyed.
        vnCommonApplication::setMainWidget(nullptr);
        QCOMPARE(send(window, CommandId::WorkshopElsterCertificate), 1l);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("Hilfe des Programms steht gerade nicht")),
                 qPrintable(script.last().text));
        // The address must be in the message, so the user can still reach the page another way.
        QVERIFY2(script.last().text.contains(QStringLiteral("help:///tech/elster_signatur.html")),
                 qPrintable(script.last().text));
    }

    // Save and save as: not for a sample case, unless the test flag allows it;
    // a refused save says so.
    void saveGuard_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<quint32>("testFlags");
        QTest::addColumn<int>("saves");
        QTest::newRow("plain case") << false << 0u << 1;
        QTest::newRow("sample case") << true << 0u << 0;
        // Test flag 4 lifts the block for sample cases, so this row saves once like a plain case.
        QTest::newRow("sample case, test flag 4") << true << 4u << 1;
    }

    void saveGuard()
    {
        QFETCH(bool, sample);
        QFETCH(quint32, testFlags);
        QFETCH(int, saves);
        CommandWindow window;
        // The saves are only counted and no file is written, so the rows need no file name.
        window.realSaves = false;
        ScriptedUserInteraction script;
        // Whether a case is a sample is stored with the file, so the option goes into the section
        // for file properties. It is written in every row, as 0 or 1, like the test flags below
        // it.
        vnOptionsGlobal::updateOptionData(DatenTyp(sample ? 1 : 0), OptionKey::Musterfall, OptionSection::FileProperties);
        vn_setTestFlags(testFlags);
        // The refused save returns 1 too: the command was dealt with, and the message tells the
        // user why nothing was written.
        QCOMPARE(send(window, CommandId::SaveCase), 1l);
        QCOMPARE(window.saves, saves);
        QCOMPARE(script.transcript().size(), saves == 0 ? 1 : 0);
        if (saves == 0)
            QVERIFY(script.last().text.contains(QStringLiteral("Musterfall wird nicht gespeichert")));
    }

    void naviMode_data()
    {
        QTest::addColumn<int>("before"); // -1: no option
        QTest::addColumn<int>("after");
        // The command swaps 64 and 4. Any other value, such as 7, goes to 64, so an unexpected
        // setting ends in a valid one.
        QTest::newRow("tree to themes") << 64 << 4;
        QTest::newRow("themes to tree") << 4 << 64;
        QTest::newRow("other to tree") << 7 << 64;
        // A missing option is not created by the command.
        QTest::newRow("missing") << -1 << -1;
    }

    void naviMode()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        CommandWindow window;
        if (before >= 0)
            vnOptionsGlobal::updateOptionData(DatenTyp(before), OptionKey::NaviMode);
        else
            QVERIFY(!vnOptionsGlobal::getOption(OptionKey::NaviMode));
        QCOMPARE(send(window, CommandId::ToggleNaviMode), 1l);
        if (after >= 0)
            QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::NaviMode).toInt(), after);
        else
            QVERIFY(!vnOptionsGlobal::getOption(OptionKey::NaviMode));
        // The viewer is reset in all rows, also when there was no option to change.
        QCOMPARE(window.calls, QStringList{"resetDefaultViewer(1)"});
    }

    // A new case with a takeover, by mode, edition and client management;
    // the takeover from a file starts by leaving the form view.
    void newCaseWithTakeover_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("presetFile");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("logged");
        using namespace CommandId;
        // The three sets of program arguments. The same id can lead to different takeovers under
        // each, as the rows for TakeoverFromSelection show.
        const QStringList standard;
        const QStringList nv{QStringLiteral("-progid=NV_STD")};
        const QStringList mv{QStringLiteral("-mv=1")};
        const QString none;
        // clang-format off
        QTest::newRow("income tax, selection") << standard << quint32(PROGRAM_MODE::EST) << int(NewCaseOrTakeover) << none << QStringList{"runDueAuswahlDialog(1,)"} << none;
        // Same mode and id as the row above; the preset file alone turns the selection dialog into
        // a takeover from that file.
        QTest::newRow("income tax, preset file") << standard << quint32(PROGRAM_MODE::EST) << int(NewCaseOrTakeover) << "/f/x.tolm2016" << QStringList{"toggleFormViewer"} << none;
        QTest::newRow("income tax, from a file") << standard << quint32(PROGRAM_MODE::EST) << int(NewCaseWithTakeover) << none << QStringList{"toggleFormViewer"} << none;
        QTest::newRow("first line, from the selection") << standard << quint32(PROGRAM_MODE::EST) << int(TakeoverFromSelection) << none << QStringList{"toggleFormViewer"} << none;
        // With these arguments the selection dialog opens for income tax, while the next row, the
        // reduction application, goes by way of a file in spite of the same arguments.
        QTest::newRow("second line, from the selection") << nv << quint32(PROGRAM_MODE::EST) << int(TakeoverFromSelection) << none << QStringList{"runDueAuswahlDialog(1,)"} << none;
        QTest::newRow("second line, reduction application") << nv << quint32(PROGRAM_MODE::FREIBETRAG) << int(TakeoverFromSelection) << none << QStringList{"toggleFormViewer"} << none;
        QTest::newRow("trade tax") << standard << quint32(PROGRAM_MODE::GEWST) << int(NewCaseWithTakeover) << none << QStringList{"toggleFormViewer"} << none;
        // This row and the two that follow expect no recorded call, since these modes use neither
        // the selection dialog nor the step out of the form view.
        QTest::newRow("profit") << standard << quint32(PROGRAM_MODE::EUE) << int(NewCaseWithTakeover) << none << QStringList{} << none;
        QTest::newRow("vat advance returns") << standard << quint32(PROGRAM_MODE::UST_VA) << int(NewCaseWithTakeover) << none << QStringList{} << none;
        QTest::newRow("mini-jobs") << standard << quint32(PROGRAM_MODE::MINIJOB) << int(NewCaseWithTakeover) << none << QStringList{} << none;
        QTest::newRow("client management, income tax") << mv << quint32(PROGRAM_MODE::EST) << int(TakeoverFromSelection) << none << QStringList{"runDueAuswahlDialog(1,)"} << none;
        QTest::newRow("client management, trade tax") << mv << quint32(PROGRAM_MODE::GEWST) << int(NewCaseOrTakeover) << none << QStringList{"toggleFormViewer"} << none;
        // clang-format on
    }

    void newCaseWithTakeover()
    {
        QFETCH(QStringList, arguments);
        QFETCH(quint32, mode);
        QFETCH(int, id);
        QFETCH(QString, presetFile);
        QFETCH(QStringList, calls);
        QFETCH(QString, logged);
        // Comes first because it starts the environment anew; mode and options set before it would
        // not be certain to last.
        ModeFixture::startWith(arguments);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        // Set to 1 so that the 0 expected after the command shows that the command itself cleared
        // it.
        setPrivate(OptionKey::KeinFallAngelegt, 1);
        // Written even when the name is empty, so every row states plainly whether a file was
        // preset.
        vnOptionsGlobal::updateOptionData(DatenTyp(presetFile), OptionKey::DatenuebernahmeDateiAusProgrammAuswahl,
                                          OptionSection::Private);
        CommandWindow window;
        KvoPlatformApi::LogCapture log;
        ScriptedUserInteraction script;
        send(window, unsigned(id));
        QCOMPARE(window.calls, calls);
        // Checked for every row, so the mark has to be cleared whichever takeover was chosen.
        QCOMPARE(privateOption(OptionKey::KeinFallAngelegt), 0);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged + notBuilt));
        // The profit determination's own assistant builds a new case; left
        // unanswered here, it ends the takeover and the open case stays.
        if (mode == PROGRAM_MODE::EUE)
            QCOMPARE(script.last().title, QStringLiteral("Einnahmen-Überschuss-Rechnung des Vorjahres"));
    }

    // The interview starts at the guide's dialog, else at the overview; not
    // while the form entry runs.
    void startInterview_data()
    {
        QTest::addColumn<bool>("guide");
        QTest::addColumn<bool>("formEntry");
        QTest::addColumn<QString>("opened");
        QTest::newRow("guide on") << true << false << "AA[M]\\AA0001";
        QTest::newRow("guide off, nothing chosen") << false << false << "UEBER[M]";
        QTest::newRow("form entry running") << true << true << "";
    }

    void startInterview()
    {
        QFETCH(bool, guide);
        QFETCH(bool, formEntry);
        QFETCH(QString, opened);
        CommandWindow window;
        window.rebuildNaviView();
        // CommandWindow took its controller out on construction, but the interview needs one, so
        // the test brings its own.
        auto* controller = new ViewController(&window);
        window.useViewController(controller);
        // Puts the window into the form entry. The interview must then open nothing and leave only
        // the line in the log.
        if (formEntry)
            QVERIFY(controller->selectViewer(DirectFormEntryViewer, nullptr, nullptr, false, true));
        // With the guide off and nothing chosen the interview falls back to the overview, as the
        // second row expects.
        vnOptionsGlobal::updateOptionData(DatenTyp(guide ? 1 : 0), OptionKey::Lotse);
        KvoPlatformApi::LogCapture log;
        window.startInterview();
        // Nothing may be on the stack, so a null pointer is turned into the empty string that the
        // third row expects.
        const zWinDialog* top = GetFensterStack(1)->GetTop();
        QCOMPARE(top ? top->getDlgPath() : QString(), opened);
        QCOMPARE(log.contains(QStringLiteral("Kein Interview möglich, wenn fApp noch aktiv ist!")), formEntry);
        // The window has to let go of the controller before it is deleted, or it would keep a
        // pointer to freed memory.
        window.removeViewController();
        delete controller;
    }

    // End to end: a changed, named case, a new file asked for, "save"
    // answered: the file is written, a new empty case follows.
    void newFileSavesTheChangedCase()
    {
        const QString path = FenuTest::homeDir() + QStringLiteral("/neu.tolm2017");
        // Removes a file left by an earlier run. Otherwise the check on its content could pass
        // without anything having been saved.
        QFile::remove(path);
        // The plain recording window, with its saving left on, so the file is really written and
        // can be read back below.
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        window.setCaseOpen(true);
        window.setFName(path);
        changeCase();
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Save);
        // Posted and not sent, so the command takes the way through the event queue as it does
        // when other code posts it.
        PostQtWmCommand(window, CommandId::NewCase);
        // Called for its effect: it delivers the posted command. The line after it handles the
        // events that were posted meanwhile.
        window.postedCommands();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(script.transcript().size(), 1);
        // The question names the case by its file name without folder and ending:
        // ".../neu.tolm2017" becomes "neu".
        QCOMPARE(script.transcript().first().text, QStringLiteral("Möchten Sie die Änderungen an „neu“ speichern?"));
        QCOMPARE(CaseFileFixture::lastNameIn(path), QStringLiteral("Muster"));
        // The order tells the story: the name is in the file but no longer in the active case, so
        // the data were saved before the case was emptied.
        QVERIFY(lastName().isEmpty());
        QCOMPARE(ModeFixture::activeCase()->SichernNoetig(), 0);
        // A new file leaves a case open, unlike the closing tested below.
        QVERIFY(window.isCaseOpen());
    }

    // End to end: closing the file returns to the start page.
    void closeFileShowsTheStartPage()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        // The case is open but unchanged, so the question expected below is the one about closing
        // and not the one about saving.
        window.setCaseOpen(true);
        window.mainWidgetFactory()->closeBackStage();
        // The case's input-check list goes with it.
        QPointer<QWidget> checkList = kvoPlausilistenFlyout::open(&window, QStringLiteral("Prüfung"), 0x2, 0, false,
                                                                  false, 3);
        // The pointer is a QPointer, which turns null when the widget is deleted. It can therefore
        // still be tested below, after the list may be gone.
        QVERIFY(checkList);
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Yes);
        PostQtWmCommand(window, CommandId::CloseCase);
        window.postedCommands();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Möchten Sie die aktuelle Datei schließen?"));
        QVERIFY(!window.isCaseOpen());
        // Qt holds back deletions requested with deleteLater until they are asked for by type or
        // an event loop gets to them, so they are delivered here by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either outcome is accepted, deleted or merely hidden; what counts is that the user no
        // longer sees the list and that no instance is registered.
        QVERIFY(!checkList || !checkList->isVisible());
        QVERIFY(!kvoPlausilistenFlyout::instance());
        const auto* centre = window.findChild<KVO_StartCenter*>(QStringLiteral("KVO_StartCenter"));
        // The start page can show itself in two ways, as the active backstage or as a visible
        // start centre in the window, and one of them is enough.
        QVERIFY(vn_isBackStageActive() || (centre && centre->isVisible()));
    }
};

FENU_TEST_MAIN(MainCommandsTest)
#include "tst_maincommands.moc"
