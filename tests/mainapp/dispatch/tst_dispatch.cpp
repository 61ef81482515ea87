/*
 * Sends command ids into the main window and checks who answers them: the window itself, its view
 * controller, an open input dialog, or nobody. Recording receivers keep the ids that reach them,
 * while a log capture and a scripted user show what was logged and asked along the way. Further
 * tests hold the re-entry guard to its counts, in a nested event loop and past the death of its
 * target. The last test checks which start-page component answers a refresh. A fresh environment
 * is started before each data row, and the captures are opened before the command goes out, so
 * that they hold that command's traces.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/global/coreglobals.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "mainapp/fenu.h"
#include "mainapp/fenucmdmutex.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

namespace {

// An input dialog that keeps the ids it is given. Its command answers 0, yet the routing row that
// reaches it expects 1 from the window, so a test has to look at the recorded ids, not at the
// result, to learn whether the dialog was reached.
class RecordingDialog : public zWinDialog
{
public:
    RecordingDialog() : zWinDialog(QStringLiteral("AA[M]\\AA0001"), 0) {}

    int command(vnCommandEvt* evt) override
    {
        received.append(evt->id());
        return 0;
    }

    QList<int> received;
};

using FenuTest::RecordingViewController;
using FenuTest::RecordingWindow;

// A receiver whose command handler asks a modal question (a nested event
// loop) under the re-entry guard, like the commands that leave the case.
class GuardedReceiver : public QObject
{
public:
    // Qt delivers QEvent::User events here. The first one finds count 1, runs the body and posts a
    // second one; the nested loop delivers that while the first call is still on the stack, so it
    // finds count 2 and leaves. That gives countsSeen {1, 2} and bodyRuns 1.
    void customEvent(QEvent*) override
    {
        // Must be a named local and come first: the count is raised for as long as this object
        // lives, and its destructor lowers it again on the early return as well as at the end.
        const vnFenuCommandMutex guard(this, CommandId::NewCase);
        countsSeen.append(guard.count());
        if (guard.count() > 1)
            return;
        ++bodyRuns;
        // The same command arrives while the question is open.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        QEventLoop question;
        // The quit has to be queued, as a direct call before exec would have no effect. It is
        // posted after the user event, so the loop handles the repeated command first and then
        // ends.
        QMetaObject::invokeMethod(&question, "quit", Qt::QueuedConnection);
        question.exec();
    }

    QList<int> countsSeen;
    int bodyRuns = 0;
};

// The first and the last id of a group of the catalogue.
int firstOf(CommandId::Group group)
{
    return group.begin()->first;
}

// A group is a row of id ranges with inclusive ends, so its last id is the end of its last range.
// The group must hold at least one range, since end() - 1 is read without a check.
int lastOf(CommandId::Group group)
{
    return (group.end() - 1)->last;
}

// The dynamic property in which the re-entry guard counts the command.
QByteArray guardProperty(unsigned id)
{
    // The tests read and write the guard's count directly under this name, so it has to match the
    // name the guard uses, with the command id in decimal at its end.
    return "vnFenuCommandMutex_" + QByteArray::number(id);
}

const char* const noControllerText = "vnFhoMainWindow::commandFirst : ViewController existiert nicht!";

} // namespace

class DispatchTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, not just once per test function, so options
    // changed by one row are set up again for the next.
    void init() { FenuTest::startWith(); }

    void cleanup()
    {
        GetFensterStack(-1);
    }

    void routing_data()
    {
        QTest::addColumn<int>("id");
        // A value from 0 up does two things: it has a controller installed and is the answer that
        // controller gives. With 7 the window is expected to return 7; with 0 the controller has
        // declined and the chain goes on.
        QTest::addColumn<int>("controllerAnswer"); // -1: no view controller
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("controllerGetsIt");
        QTest::addColumn<bool>("dialogGetsIt");
        // The number is the one the log entry carries behind its source name, so 315 stands for an
        // entry with "mainapp/fenucmd2:315 ".
        QTest::addColumn<int>("assertionLine"); // 0: none
        QTest::addColumn<bool>("toldNotBuilt");

        using namespace CommandId;
        // The id right behind the first input-dialog range. Its row opens a dialog and expects it
        // to get nothing, which holds only while no other range of the group begins at this id.
        const int afterFirstInputRange = InputDialog.begin()->last + 1;
        // clang-format off
        QTest::newRow("view range, no controller") << int(ViewFirst) << -1 << false << 1 << false << false << 1282 << false;
        QTest::newRow("view range end") << int(ViewLast) << 7 << false << 7 << true << false << 0 << false;
        QTest::newRow("gap between the view ranges") << int(ViewGapFirst) << 7 << false << 0 << false << false << 0 << false;
        QTest::newRow("explicit view id, no controller") << int(StartFilingBatch) << -1 << false << 1 << false << false << 315 << false;
        QTest::newRow("explicit view id declined goes on") << lastOf(ViewControllerCommands) << 0 << false << 0 << true << false << 0 << false;
        QTest::newRow("theme bar outside the second line") << int(ThemeBar) << -1 << false << 1 << false << false << 337 << false;
        QTest::newRow("commandFirst answers first") << int(CloseStartPage) << -1 << true << 1 << false << false << 0 << false;
        QTest::newRow("tool id no tool takes") << int(ToolFirst) << -1 << false << 0 << false << false << 0 << false;
        QTest::newRow("planning mode") << int(PlanningOff) << -1 << false << 1 << false << false << 0 << false;
        QTest::newRow("open dialog") << int(CommandId::OpenDialog) << -1 << false << 1 << false << false << 0 << false;
        QTest::newRow("input-dialog id, no dialog") << firstOf(InputDialog) << -1 << false << 1 << false << false << 0 << false;
        // Both receivers are present here, a controller that would answer 3 and a dialog. The
        // dialog gets the id and the controller sees nothing, so the result is 1 and not 3.
        QTest::newRow("input-dialog id to the dialog") << lastOf(InputDialog) << 3 << true << 1 << false << true << 0 << false;
        QTest::newRow("id after the input-dialog range") << afterFirstInputRange << -1 << true << 0 << false << false << 0 << false;
        QTest::newRow("id for the base class") << int(PassedToFramework) << 3 << false << 0 << false << false << 0 << false;
        QTest::newRow("own switch to the controller") << firstOf(ViewControllerOwnSwitch) << 5 << false << 5 << true << false << 0 << false;
        // Without a controller this id also gives 1, but unlike the view ids above it logs no
        // assertion.
        QTest::newRow("own switch without controller") << lastOf(ViewControllerOwnSwitch) << -1 << false << 1 << false << false << 0 << false;
        QTest::newRow("own id, nothing to undo") << firstOf(UndoRedo) << -1 << false << 0 << false << false << 0 << false;
        QTest::newRow("nothing to do") << int(Nothing) << -1 << false << 1 << false << false << 0 << false;
        // clang-format on
    }

    void routing()
    {
        QFETCH(int, id);
        QFETCH(int, controllerAnswer);
        QFETCH(bool, dialogOpen);
        QFETCH(int, result);
        QFETCH(bool, controllerGetsIt);
        QFETCH(bool, dialogGetsIt);
        QFETCH(int, assertionLine);
        QFETCH(bool, toldNotBuilt);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        // Takes away whatever controller the window was built with, so that the rows with -1
        // really run without one and the others have just the recording one.
        window.removeViewController();
        RecordingViewController* controller
            = controllerAnswer < 0 ? nullptr : window.installRecordingViewController(controllerAnswer);
        // A command may open another dialog in its place, which closes it.
        QPointer<RecordingDialog> dialog;
        if (dialogOpen) {
            dialog = new RecordingDialog;
            // The dialog is found through this stack; creating it alone would not make it the open
            // dialog for the window.
            GetFensterStack(1)->push(dialog);
        }
        // Opened after the window and the dialog are set up, so that messages from the setup do
        // not count towards the one assertion a row may expect.
        KvoPlatformApi::LogCapture log;
        KvoServices::ScriptedUserInteraction script;

        QCOMPARE(SendQtWmCommand(window, unsigned(id)), long(result));

        if (controller)
            QCOMPARE(controller->received, controllerGetsIt ? QList<int>{id} : QList<int>());
        // The pointer is null if the command closed the dialog, which is why it is tested before
        // the read; a dialog that is gone counts as one that got nothing.
        QCOMPARE(dialog ? dialog->received : QList<int>(), dialogGetsIt ? QList<int>{id} : QList<int>());
        QCOMPARE(log.count(QLatin1String(noControllerText)), assertionLine ? 1 : 0);
        // The blank behind the number belongs to the search text: it keeps 315 from matching an
        // entry that carries a longer number such as 3150.
        if (assertionLine)
            QVERIFY(log.contains(QStringLiteral("mainapp/fenucmd2:%1 ").arg(assertionLine)));
        // A command whose part is not built yet tells the user so, and logs it.
        QCOMPARE(script.transcript().size(), toldNotBuilt ? 1 : 0);
        if (toldNotBuilt)
            QVERIFY(log.contains(QStringLiteral("ist in dieser Ausbaustufe nicht verfügbar")));
        delete dialog.data();
    }

    void postedCommandReachesTheChain()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        RecordingViewController* controller = window.installRecordingViewController(1);
        PostQtWmCommand(window, CommandId::ViewFirst, 0);
        // Posting must not run the command at once. The controller is still empty here and gets
        // the id when the window's posted events are delivered below.
        QVERIFY(controller->received.isEmpty());
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(controller->received, QList<int>{CommandId::ViewFirst});
    }

    void guardedIdReturnsAtOnceWhileRunning()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        // An open case without changes: the command asks before it leaves it.
        window.setCaseOpen(true);
        KvoServices::ScriptedUserInteraction script;
        const QByteArray guard = guardProperty(CommandId::NewCase);
        // Raises the count by hand, as if the command were already running. The call then returns
        // 1 without asking, and the count must be 1 again afterwards, not 0, or the outer run
        // would lose its protection.
        window.setProperty(guard, 1);
        QCOMPARE(SendQtWmCommand(window, CommandId::NewCase), 1l);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(window.property(guard).toInt(), 1);

        window.setProperty(guard, 0);
        // The result is 1 in both halves of the test, so it cannot tell a refused command from one
        // that ran. The one question in the transcript shows that the body was reached this time.
        QCOMPARE(SendQtWmCommand(window, CommandId::NewCase), 1l);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(window.property(guard).toInt(), 0);
    }

    void guardStopsReentryFromANestedLoop()
    {
        GuardedReceiver receiver;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // Delivers the first event. The second one is posted during this call and handled in the
        // nested loop inside it, so both have been counted when the call returns.
        QCoreApplication::sendPostedEvents(&receiver);
        QCOMPARE(receiver.bodyRuns, 1);
        QCOMPARE(receiver.countsSeen, (QList<int>{1, 2}));
        QCOMPARE(receiver.property(guardProperty(CommandId::NewCase)).toInt(), 0);
        // Another command's count is its own.
        const vnFenuCommandMutex other(&receiver, CommandId::CloseCase);
        QCOMPARE(other.count(), 1);
        QCOMPARE(receiver.property(guardProperty(CommandId::NewCase)).toInt(), 0);
    }

    void guardOutlivesItsTarget()
    {
        auto target = std::make_unique<QObject>();
        auto guard = std::make_unique<vnFenuCommandMutex>(target.get(), CommandId::CloseCase);
        QCOMPARE(guard->count(), 1);
        // The target dies first. The guard must notice it and report 0, and its own end below must
        // not touch the property of an object that no longer exists.
        target.reset();
        QCOMPARE(guard->count(), 0);
        guard.reset();
    }

    void startPageRefreshFollowsTheComponents_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("startPageShown");
        QTest::addColumn<bool>("assertion");
        const QString off = QStringLiteral("=0");
        const QString toolbar = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_TOOLBAR");
        const QString ribbon = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_RIBBON");
        const QString backstage = QStringLiteral("-COMPONENTSDB_OPTION_FEAT_BACKSTAGE");
        // Each row below turns off one more component, which shows the order of preference. With
        // the toolbar on, its tab 1 is chosen and no start page is shown, although the other two
        // are not switched off.
        QTest::newRow("toolbar") << QStringList{} << 1 << false << false;
        QTest::newRow("ribbon") << QStringList{toolbar + off} << 0 << true << false;
        QTest::newRow("start page only") << QStringList{toolbar + off, ribbon + off} << 0 << true << false;
        QTest::newRow("none") << QStringList{toolbar + off, ribbon + off, backstage + off} << 0 << false << true;
    }

    void startPageRefreshFollowsTheComponents()
    {
        QFETCH(QStringList, switches);
        QFETCH(int, tab);
        QFETCH(bool, startPageShown);
        QFETCH(bool, assertion);
        // A second start, after the one in init, brings in the switches of the row. The window is
        // created after it, so it is built with these components.
        FenuTest::startWith(switches);
        // The start page inside the window, whose showing the window reports.
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::UseStartcenter, OptionSection::Private);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        vnRibbonToolbarView toolbar;
        toolbar.addTab(QStringLiteral("Start"), new QWidget);
        toolbar.addTab(QStringLiteral("Fall"), new QWidget);
        QSignalSpy shown(&window, &vnCommonMainWindow::backstageShown);
        KvoPlatformApi::LogCapture log;

        // The last two arguments name the place of the call. In the row without components they
        // come back in the log as "mainapp/fenucmd:1728", which is what the check at the end looks
        // for.
        window.refreshStartPage(1, "showBackStage", "mainapp/fenucmd", 1728);
        // The start-page operation runs at once; the tab follows queued.
        QCOMPARE(shown.count(), startPageShown ? 1 : 0);
        QCOMPARE(toolbar.currentTab(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(toolbar.currentTab(), tab);
        QCOMPARE(log.count(QStringLiteral("mainapp/fenucmd:1728 Keine Option Toolbar/Ribbon/Backstage")),
                 assertion ? 1 : 0);
    }
};

// The test class is declared in a source file with Q_OBJECT, so its generated moc code has to be
// included below the class.
FENU_TEST_MAIN(DispatchTest)
#include "tst_dispatch.moc"
