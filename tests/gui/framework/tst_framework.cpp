/*
 * Exercises the window framework around the forms: the line shown while a case is read ahead,
 * message boxes, links, the side panel, window geometry, commands and the window stack. Small
 * recording classes take the place of the program's window, tool and dialog, so a test can compare
 * what arrived with what was asked. The static registrations in the unnamed namespace run before
 * the first test and put one dialog and one side-panel tool where the factories look for them.
 * Tests that set a local window as the main widget set it back to null at their end, because the
 * window dies with the test. Log and user-interaction captures are created before the call they
 * watch, and posted events are sent before recorded calls are compared.
 */
#include "fenutest.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

#include "base/log/vnlog.h"
#include "base/window/kvologoframe.h"
#include "core/commands/wmcommand.h"
#include "core/ini/fenuini.h"
#include "core/case/casepreloader.h"
#include "gui/application/readaheadline.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/runfile.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/menu/vnaction.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/style/styleresource.h"
#include "gui/style/vnstyle.h"
#include "gui/util/centerwidget.h"
#include "gui/util/vnprofilechangeaction.h"
#include "gui/util/vnsplitter.h"
#include "gui/tools/vntoolframe.h"
#include "gui/tools/vntoolinterface.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <atomic>
#include <future>
#include <memory>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;

namespace {

// A main window that records what reaches it.
class RecordingWindow : public vnSteuerMainWindow
{
    Q_OBJECT

public:
    // Passes the flags on so that framelessVersusNot() can build both kinds of window from the
    // same class.
    explicit RecordingWindow(Qt::WindowFlags flags = {}) : vnSteuerMainWindow(nullptr, flags) {}

    // Ids in the order they arrived, which is what commandsReachTheWindow() uses to tell a sent
    // command from a posted one.
    QList<int> commands;
    QStringList calls;

    // The 42 for id 7 is a result no other id gives, so a caller that gets 42 back from
    // SendQtWmCommand has received this method's own return value.
    int command(vnCommandEvt* evt) override
    {
        commands.append(evt->id());
        return evt->id() == 7 ? 42 : 1;
    }

public slots:
    // These are slots because a link names its target in text. Each notes its own name and its
    // argument, for example "backstageAction:x", so one comparison covers both which slot was
    // reached and what it was given.
    void backstageAction(QString text) { calls << QStringLiteral("backstageAction:") + text; }
    // Exists, but is not passed to allowSlot(). A link to it is therefore refused because of the
    // list and not because the slot cannot be found.
    void unlistedAction(QString text) { calls << QStringLiteral("unlistedAction:") + text; }
    void showHelp(QString page) { calls << QStringLiteral("showHelp:") + page; }
};

// A dialog that may refuse to give up its input.
class RefusingDialog : public zWinDialog
{
public:
    RefusingDialog(const QString& path, bool refuses) : zWinDialog(path, 0), m_refuses(refuses) {}
    // A false result stands for input that cannot be given up yet; windowStack() expects saveTop()
    // to return it.
    bool saveInput() override { return !m_refuses; }

private:
    bool m_refuses;
};

// Registered without the person part: dialogsOpenByPath() asks for AA[F]\AA0001 and is served by
// this builder. The builder must hand the full path on to the dialog, since the test reads [F]
// back from it.
const vnDialogRegistration personalData(QStringLiteral("AA\\AA0001"), [](const QString& path, QWidget* parent) {
    auto* dialog = new zWinDialog(path, 1, parent);
    return dialog;
});

// Takes the links the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls its handler by name, so this has to stay a slot called "open" that
    // takes a QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// A tool of the side panel in place of the tax slider, whose adapter
// records what the frame asks of it.
class RecordingAdapter : public vnToolFrameInterface
{
    Q_OBJECT

public:
    explicit RecordingAdapter(QWidget* tool) : vnToolFrameInterface(tool) {}

    // Static because the adapter is made by the registered builder and the test holds no pointer
    // to it. The list outlives a single adapter, so toolFrame() clears it before it starts.
    static QStringList& calls()
    {
        static QStringList made;
        return made;
    }

    // Notes the call first and then lets the base class do its work. The bool is written as a
    // number, so opening reads "open(1)" and closing "open(0)".
    void open(bool opening) override
    {
        calls() << QStringLiteral("open(%1)").arg(opening);
        vnToolFrameInterface::open(opening);
    }
    void aboutToOpen() override { calls() << QStringLiteral("aboutToOpen"); }
    void aboutToClose() override { calls() << QStringLiteral("aboutToClose"); }
    // An arbitrary height that toolFrame() finds again as the tool's maximum height, which shows
    // that the frame asked the adapter.
    int preferredHeight(int) override { return 123; }
};

// Counts builder calls, so the test can tell a tool that is shown again from one that is built
// again.
int toolsBuilt = 0;

QWidget* buildRecordingTool(QWidget* frame, int)
{
    ++toolsBuilt;
    auto* tool = new QWidget(frame);
    // Ties the tool to its adapter by name only. The text must match the name recordingAdapter is
    // registered under below, or the calls would not be recorded.
    vnToolInterface::setInterface(tool, QStringLiteral("RecordingAdapter"));
    return tool;
}

// Uses the name that toolName() returns for TaxSliderTool; that is how opening this tool id ends
// in buildRecordingTool().
const vnAddToolBuildList recordingTool(QStringLiteral("vnTaxSliderWidget"), buildRecordingTool);
const vnToolInterface recordingAdapter(QStringLiteral("RecordingAdapter"),
                                       [](QWidget* tool) -> vnToolFrameInterface* { return new RecordingAdapter(tool); });

} // namespace

// Qt Test runs the private slots as tests, except cleanup(). A slot whose name ends in _data fills
// the table for the test of the same name, which then runs once per row with fresh local objects.
class FrameworkTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and also after each data row. windowStack() relies on finding stack 1
    // empty when it begins.
    void cleanup()
    {
        GetFensterStack(-1);
    }

    // While the case read ahead is read, the window shown carries the reading
    // line, which follows the window that takes its place; the work waits
    // with the window answering, and once the read is in the line is gone
    // before the work runs.
    void readingLineWhileTheCaseIsReadAhead()
    {
        // The reader stands in for the read: the file only has to be there.
        QTemporaryFile file;
        // A QTemporaryFile has neither a name nor a file on disk until it is opened, and the name
        // is needed below.
        QVERIFY(file.open());
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // The reader blocks on its copy of the future until release.set_value(), so the test
        // decides when the read ends. If a check fails earlier, the destructor of the promise
        // makes the future ready too, and the reader does not wait for ever.
        CasePreloader::start(file.fileName(), [released](const QString&) {
            released.wait();
            return CaseFileRead();
        });
        // Counts labels that carry the reading text and are visible, adding 1 for each match. A
        // count rather than a yes or no also catches a line that is shown twice.
        const auto linesIn = [](const QWidget& window) {
            int shown = 0;
            for (const QLabel* label : window.findChildren<QLabel*>())
                shown += label->text() == QStringLiteral("Der Fall wird gelesen …") && label->isVisible();
            return shown;
        };
        QMainWindow main;
        QMainWindow standIn;
        vnCommonApplication::setMainWidget(&main);
        standIn.show();
        QObject context;
        bool workRan = false;
        // The work records whether the line was already gone when it ran. Had the line still been
        // visible, workRan would stay false and the wait further down would time out, so this one
        // flag checks both the run and its order.
        runWhenReadAheadIsIn(&context, [&workRan, &main, &linesIn] { workRan = linesIn(main) == 0; });
        QCOMPARE(linesIn(standIn), 1);

        standIn.hide();
        main.show();
        QTRY_COMPARE(linesIn(main), 1);
        // Looks for labels of any text or visibility: the line has to be removed from the old
        // window, not just hidden with it.
        QCOMPARE(standIn.findChildren<QLabel*>().size(), 0);
        // Keeps the event loop turning for a moment, so that work started too early would get its
        // chance to run before the next check.
        QTest::qWait(50);
        QVERIFY(!workRan);

        release.set_value();
        QTRY_VERIFY(workRan);
        QCOMPARE(main.findChildren<QLabel*>().size(), 0);
        CasePreloader::drop();
        vnCommonApplication::setMainWidget(nullptr);
    }

    // A read that does not end is given up by the line's "Abbrechen": its
    // work never runs, the work it held is no longer running, the line is
    // gone and the status bar says why; the window answers throughout.
    void aReadThatDoesNotEndIsCancelled()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        auto release = std::make_shared<std::promise<void>>();
        // The future is captured by value, because the reader's thread goes on waiting after the
        // reading has been cancelled and must not depend on locals of this test.
        CasePreloader::start(file.fileName(), [released = release->get_future().share()](const QString&) {
            released.wait();
            return CaseFileRead();
        });
        QMainWindow main;
        vnCommonApplication::setMainWidget(&main);
        main.show();
        QObject context;
        bool workRan = false;
        // The scope is owned by the work itself. WorkInProgress therefore counts as running for as
        // long as the work is kept, and running() turning false after the click shows that the
        // work was thrown away and not merely skipped.
        runWhenReadAheadIsIn(&context, [&workRan, scope = std::make_shared<WorkInProgress::Scope>()] { workRan = true; });
        QVERIFY(WorkInProgress::running());
        auto* cancel = main.findChild<QPushButton*>(QStringLiteral("cancelReading"));
        QVERIFY(cancel && cancel->isVisible());
        QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));

        cancel->click();
        QVERIFY(!CasePreloader::isReading());
        QVERIFY(!WorkInProgress::running());
        // A second cancel finds no read left to give up and says so with false.
        QVERIFY(!cancelReadAhead());
        // Waits instead of checking at once: the button belongs to the line being removed and may
        // still be there when its own click returns.
        QTRY_VERIFY(!main.findChild<QPushButton*>(QStringLiteral("cancelReading")));
        QCOMPARE(main.statusBar()->currentMessage(),
                 QStringLiteral("Das Lesen des Falls wurde abgebrochen; er ist nicht geöffnet."));
        // Delivers whatever is still queued, so that work posted before the cancel would show up
        // in the next check.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!workRan);
        // The reader left to its thread ends once its file answers.
        release->set_value();
        vnCommonApplication::setMainWidget(nullptr);
    }

    // The read of the case named at start widens over every core only once
    // the first window was exposed (or, without one, the wait is over), so
    // that it does not compete with the making of that window.
    void readAheadWidensOnceAWindowIsShown_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("a window exposed") << true;
        QTest::newRow("no window, the wait over") << false;
    }

    // In the first row only the exposed window may release the read, in the second only the end of
    // the wait. Both must end with exactly one widening.
    void readAheadWidensOnceAWindowIsShown()
    {
        QFETCH(bool, window);
        QTemporaryFile file;
        QVERIFY(file.open());
        // Atomic because the reader adds to it on its own thread while the test looks at it from
        // this one.
        std::atomic<int> widened{0};
        // The awaiter is called inside the reader and holds it until the release. That is why the
        // read can still be found running, with a count of 0, before the window is shown.
        CasePreloader::start(file.fileName(), [&widened](const QString&) {
            if (CasePreloader::releaseAwaiter()())
                ++widened;
            return CaseFileRead();
        }, CasePreloader::Begin::NowNarrow);
        // The long wait cannot end within the test, which leaves the exposure as the only thing
        // that can release the read. With 0 the wait is over at once and no window is needed.
        releaseReadAheadWhenShown(window ? 3600000 : 0);
        QMainWindow shown;
        if (window) {
            // Turning the event loop alone must not release the read; the two checks below hold
            // while the window exists but has not been shown.
            QCoreApplication::processEvents();
            QVERIFY(CasePreloader::isReading());
            QCOMPARE(widened.load(), 0);
            shown.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shown));
        }
        QTRY_VERIFY(!CasePreloader::isReading());
        QCOMPARE(widened.load(), 1);
        CasePreloader::drop();
    }

    // Closing a box counts as the most cautious answer it offers: Cancel where there is one, No
    // where there is just yes and no, and OK when that is the only button. The button lists are in
    // the order in which they are shown.
    void messageBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer"); // -1: the box is closed
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("title");
        const QStringList yesNo{QStringLiteral("Ja"), QStringLiteral("Nein")};
        const QStringList yesNoCancel{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")};
        const QStringList ok{QStringLiteral("OK")};
        QTest::newRow("warning set 3, yes") << 0 << int(DialogButton::Yes) << int(DialogButton::Yes) << yesNoCancel
                                            << QStringLiteral("Steuererklärung");
        QTest::newRow("warning set 3, closed") << 0 << -1 << int(DialogButton::Cancel) << yesNoCancel
                                               << QStringLiteral("Steuererklärung");
        QTest::newRow("error 0x2004, closed") << 1 << -1 << int(DialogButton::No) << yesNo << QStringLiteral("Frage");
        QTest::newRow("question, no") << 2 << int(DialogButton::No) << int(DialogButton::No) << yesNo
                                      << QStringLiteral("Frage");
        QTest::newRow("hint") << 3 << -1 << int(DialogButton::Ok) << ok << QStringLiteral("Hinweis");
        QTest::newRow("error") << 4 << int(DialogButton::Ok) << int(DialogButton::Ok) << ok << QStringLiteral("Fehler");
    }

    void messageBoxes()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QStringList, buttons);
        QFETCH(QString, title);
        // Has to exist before the box is made: the box asks its question while it is constructed,
        // so result() can be read straight afterwards.
        ScriptedUserInteraction script;
        // Without a scripted answer the box counts as closed, which is what -1 in the table means.
        if (answer >= 0)
            script.answerChoice(answer);
        const QString text = QStringLiteral("Möchten Sie die erfassten Daten speichern?");
        std::unique_ptr<vnMessageBox> box;
        // The kind selects the class under test. Kinds 0 and 1 are given their button set as a
        // number, while the other three bring their own.
        switch (kind) {
        case 0: box = std::make_unique<vnWarning>(nullptr, text, false, title, 3); break;
        case 1: box = std::make_unique<vnError>(nullptr, text, false, title, 0x2004); break;
        case 2: box = std::make_unique<kvoMessageQuestion>(nullptr, text, false, title); break;
        case 3: box = std::make_unique<Hinweis>(nullptr, text, title); break;
        default: box = std::make_unique<kvoMessageError>(nullptr, text, false, title); break;
        }
        QCOMPARE(box->result(), result);
        // One entry means the question was put exactly once.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, title);
        QCOMPARE(script.last().text, text);
        QCOMPARE(script.last().buttons, buttons);
    }

    // The last column holds the text RecordingWindow is expected to note, and is empty where
    // nothing may be called.
    void linkDispatch_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("fromProgram");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("call");
        // The argument runs up to the parenthesis that closes the call, so balanced pairs inside
        // it belong to the text. The %20 reaches the slot as a blank.
        QTest::newRow("allowed") << QStringLiteral("slot:///main/backstageAction(QString=backstage.modi(1).deletefile(ab%20cd))")
                                 << true << true << QStringLiteral("backstageAction:backstage.modi(1).deletefile(ab cd)");
        QTest::newRow("not on the list") << QStringLiteral("slot:///main/unlistedAction(QString=x)") << true << false
                                         << QString();
        // The slot is on the list, yet the link is refused: text from outside may not call slots
        // at all.
        QTest::newRow("outside text") << QStringLiteral("slot:///main/backstageAction(QString=x)") << false << false
                                      << QString();
        // A listed name is not enough; the call must also have the form with a QString argument.
        QTest::newRow("no argument form") << QStringLiteral("slot:///main/backstageAction()") << true << false
                                          << QString();
        QTest::newRow("unknown scheme") << QStringLiteral("file:///etc/passwd") << true << false << QString();
        // The link is decoded before it is checked: an encoded ")" cannot
        // close the command early and add one of its own.
        QTest::newRow("encoded parenthesis closes the call")
            << QStringLiteral("slot:///main/backstageAction(QString=deletefile(ab%29%29.openlastproject(ff)")
            << true << false << QString();
        // Decodes to "a)(b", with as many closing as opening parentheses, but the first one closes
        // before its partner opens. Counting both kinds would accept it, so the order has to be
        // checked.
        QTest::newRow("encoded parenthesis before its pair")
            << QStringLiteral("slot:///main/backstageAction(QString=a%29(b)") << true << false << QString();
        // %41 is the letter A, so the name decodes to backstageAction and is found on the list.
        // The row after this one does the same with a name that is not on it.
        QTest::newRow("encoded name of a listed slot")
            << QStringLiteral("slot:///main/backstage%41ction(QString=x)") << true << true
            << QStringLiteral("backstageAction:x");
        QTest::newRow("encoded name of an unlisted slot")
            << QStringLiteral("slot:///main/unlisted%41ction(QString=x)") << true << false << QString();
        QTest::newRow("help page") << QStringLiteral("help:///tech/steuerschieber.html") << true << true
                                   << QStringLiteral("showHelp:tech/steuerschieber.html");
        // With two slashes a URL parser takes "tech" for the host. The page must still come out as
        // tech/steuerschieber.html, the same as with three.
        QTest::newRow("help page, two slashes") << QStringLiteral("help://tech/steuerschieber.html") << true << true
                                                << QStringLiteral("showHelp:tech/steuerschieber.html");
        QTest::newRow("help from outside text") << QStringLiteral("help:///tech/steuerschieber.html") << false << false
                                                << QString();
        QTest::newRow("help page not there") << QStringLiteral("help:///tech/gibtesnicht.html") << true << false << QString();
        QTest::newRow("help page outside the help") << QStringLiteral("help:///../style/fenu.qss") << true << false
                                                    << QString();
        // Decoded, this leads back to a page that exists inside the help. It is refused all the
        // same, so the step upwards itself is what counts and not where it ends.
        QTest::newRow("help page climbing out, encoded") << QStringLiteral("help:///tech/%2E%2E/tech/steuerschieber.html")
                                                         << true << false << QString();
    }

    // A main window without a help call (the program's has one) takes no
    // help link: refused and logged, like any link that leads nowhere.
    void helpLinkWithoutHelpCall()
    {
        vnCommonMainWindow window(nullptr, Qt::WindowFlags());
        vnCommonApplication::setMainWidget(&window);
        KvoPlatformApi::LogCapture log;
        ScriptedUserInteraction script;
        QVERIFY(!vnLinkDispatcher::dispatch(QStringLiteral("help:///tech/steuerschieber.html"), LinkOrigin::Program));
        // The refusal is noted in the log alone; the user gets no message box.
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(log.contains(QStringLiteral("Link abgewiesen (kein Hauptfenster mit Hilfe)")));
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        vnCommonApplication::setMainWidget(nullptr);
    }

    // The progress slots: a run that finds the bar shown by another run
    // neither steps nor closes it; the run that opened it does both.
    void progressRunsNest()
    {
        vnCommonMainWindow window(nullptr, Qt::WindowFlags());
        window.progressBarStart(QStringLiteral("Außen"), 0, 10);
        QVERIFY(vnMainProgressBar::isVisible());
        // Steps are measured from this value, so the test does not depend on where the bar begins.
        const int start = vnMainProgressBar::value();
        // Start, step and stop of the inner run must leave the bar as it was. The next step of the
        // outer run then gives start + 1; had the inner step counted, it would be start + 2.
        window.progressBarStart(QStringLiteral("Innen"), 0, 9);
        window.progressBarStep();
        window.progressBarStop();
        QVERIFY(vnMainProgressBar::isVisible());
        QCOMPARE(vnMainProgressBar::value(), start);
        window.progressBarStep();
        QCOMPARE(vnMainProgressBar::value(), start + 1);
        window.progressBarStop();
        QVERIFY(!vnMainProgressBar::isVisible());
        // One stop more than there were starts that opened the bar: it stays hidden.
        window.progressBarStop();
        QVERIFY(!vnMainProgressBar::isVisible());
    }

    // The side panel: a tips page opens the tax slider's tool (built once)
    // and passes its path; any other page closes it; ids without a tool or
    // without a registered builder open nothing.
    void toolFrame()
    {
        // The counter and the call list are shared by the whole program, so they are reset before
        // anything is compared.
        toolsBuilt = 0;
        RecordingAdapter::calls().clear();
        vnToolFrame frame;
        QSignalSpy paths(&frame, &vnToolFrame::trickPath);
        QSignalSpy changes(&frame, &vnToolFrame::openToolsChanged);
        frame.pageOpened(QStringLiteral("TRICKS[M]\\N\\WK"));
        QCOMPARE(toolsBuilt, 1);
        QVERIFY(frame.isToolOpen(vnToolFrame::TaxSliderTool));
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths.first().first().value<vnPath>(), vnPath(QStringLiteral("TRICKS[M]\\N\\WK")));
        QCOMPARE(frame.tool(vnToolFrame::TaxSliderTool)->maximumHeight(), 123);
        frame.pageOpened(QStringLiteral("TIPPS[M]"));
        // A second tips page sends its path to the tool that is already open. The path count rises
        // to 2, while the adapter hears nothing new.
        QCOMPARE(paths.size(), 2);
        QCOMPARE(RecordingAdapter::calls(), (QStringList{"aboutToOpen", "open(1)"}));

        frame.pageOpened(QStringLiteral("N[M]\\N0001"));
        QVERIFY(!frame.hasOpenTools());
        // Closing hides the tool and keeps it, which is why toolsBuilt is still 1 after the next
        // tips page opens it again.
        QVERIFY(frame.tool(vnToolFrame::TaxSliderTool)->isHidden());
        QCOMPARE(RecordingAdapter::calls(), (QStringList{"aboutToOpen", "open(1)", "aboutToClose", "open(0)"}));
        frame.pageOpened(QStringLiteral("TRICKS[F]\\HND"));
        QCOMPARE(toolsBuilt, 1);
        QCOMPARE(paths.size(), 3);
        // Open, close and open again make three changes; the second tips page in a row made none.
        QCOMPARE(changes.size(), 3);

        // The tax meter's tool is registered by the program, not by this test.
        KvoPlatformApi::LogCapture log;
        QVERIFY(!frame.openTool(vnToolFrame::TaxMeterTool));
        QVERIFY(log.contains(QStringLiteral("Werkzeug vnTachoWidget (20) ist nicht registriert")));
        // This id has no tool name at all, whereas the tax meter above has a name but no builder
        // here. The two cases are logged differently.
        QVERIFY(!frame.openTool(99));
        QVERIFY(log.contains(QStringLiteral("Werkzeug 99 gibt es nicht")));
        QCOMPARE(vnToolFrame::toolName(vnToolFrame::TaxSliderTool), QStringLiteral("vnTaxSliderWidget"));
        QVERIFY(vnToolFrame::toolName(99).isEmpty());
    }

    // Only the first part of the path decides, and it must match as a whole: TRICKSX does not
    // count, nor does TRICKS further down. The person in brackets makes no difference.
    void tipsPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("tips");
        QTest::newRow("tricks") << "TRICKS[M]" << true;
        QTest::newRow("a trick of the spouse") << "TRICKS[F]\\N\\EA" << true;
        QTest::newRow("tips") << "TIPPS[M]" << true;
        QTest::newRow("a form") << "N[M]\\N0001" << false;
        QTest::newRow("a longer name") << "TRICKSX[M]" << false;
        QTest::newRow("tricks further down") << "N[M]\\TRICKS" << false;
        QTest::newRow("empty") << "" << false;
    }
    void tipsPages()
    {
        QFETCH(QString, path);
        QTEST(vnToolFrame::isTipsPage(vnPath(path)), "tips");
    }

    // Pictures of $IMAGE become resource files a label loads.
    void imageLinks()
    {
        // The known name is replaced inside the tag and its other attributes stay. A name without
        // a picture keeps its link unchanged.
        QCOMPARE(vn_resolveImageLinks(QStringLiteral("<img src=\"kvo://image/ICON_TRICK_ROT\" width=\"16\"> "
                                                     "<img src=\"kvo://image/GIBT_ES_NICHT\">")),
                 QStringLiteral("<img src=\":/icons/ICON_TRICK_ROT.svg\" width=\"16\"> <img src=\"kvo://image/GIBT_ES_NICHT\">"));
    }

    void linkDispatch()
    {
        QFETCH(QString, link);
        QFETCH(bool, fromProgram);
        QFETCH(bool, taken);
        QFETCH(QString, call);
        // Puts just this one slot on the list; the rows that name unlistedAction depend on it
        // being absent.
        vnLinkDispatcher::allowSlot("backstageAction");
        RecordingWindow window;
        vnCommonApplication::setMainWidget(&window);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vnLinkDispatcher::dispatch(link, fromProgram ? LinkOrigin::Program : LinkOrigin::Outside), taken);
        // The slot may be called through a posted event, so these are delivered before comparing.
        // For a refused link this also brings to light a call that was queued in spite of the
        // refusal.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(log.contains(QStringLiteral("Link abgewiesen")), !taken);
        vnCommonApplication::setMainWidget(nullptr);
    }

    // A letter link opens the program's letter read-only, and only from the
    // program's own text.
    void letterLinks_data()
    {
        // The column "shown" has two meanings: the title of the letter's dialog when the link is
        // taken, and the text of the message when it is refused. Empty means that the user sees
        // nothing.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("fromProgram");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("shown");
        QTest::newRow("deadline letter") << QStringLiteral("mbrbrowser:///20001") << true << true
                                         << QStringLiteral("Einspruch zur Wahrung der Frist (ohne Begründung)");
        QTest::newRow("outside text") << QStringLiteral("mbrbrowser:///20001") << false << false << QString();
        // The whole rest of the link must be a number; a valid number at its beginning is not
        // enough.
        QTest::newRow("not a number") << QStringLiteral("mbrbrowser:///20001/../x") << true << false << QString();
        QTest::newRow("no such letter") << QStringLiteral("mbrbrowser:///4711") << true << false
                                        << QStringLiteral("Dieser Musterbrief ist nicht vorhanden.");
    }
    void letterLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, fromProgram);
        QFETCH(bool, taken);
        QFETCH(QString, shown);
        ScriptedUserInteraction script;
        QString title;
        // Takes the user's place at the dialog: it notes the title while the dialog exists and
        // then rejects it, so that dispatch() can return.
        script.answerDialog([&title](QDialog& dialog) {
            title = dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        QCOMPARE(vnLinkDispatcher::dispatch(link, fromProgram ? LinkOrigin::Program : LinkOrigin::Outside), taken);
        if (taken)
            QCOMPARE(title, shown);
        else if (!shown.isEmpty())
            QCOMPARE(script.last().text, shown);
        else
            QVERIFY(script.transcript().isEmpty());
    }

    // The pane sizes come back under their option name, and only for as
    // many panes as were kept.
    void splitterKeepsItsSizes()
    {
        // Declared outside the block because the first splitter is destroyed at its end. The
        // second one can then get the sizes only from what was stored under the option name.
        QList<int> kept;
        {
            vnSplitter splitter(Qt::Horizontal, QStringLiteral("TEST_SPLITTER_SIZE"));
            splitter.addWidget(new QWidget);
            splitter.addWidget(new QWidget);
            splitter.resize(600, 100);
            splitter.setSizes({150, 450});
            // Reads the sizes back instead of assuming 150 and 450, since the handle takes its
            // share of the 600 pixels.
            kept = splitter.sizes();
        }
        vnSplitter again(Qt::Horizontal, QStringLiteral("TEST_SPLITTER_SIZE"));
        again.addWidget(new QWidget);
        // Two sizes were kept but there is only one pane so far, so nothing is restored. With the
        // second pane added, the same call succeeds.
        QVERIFY(!again.restoreSize());
        again.addWidget(new QWidget);
        again.resize(600, 100);
        QVERIFY(again.restoreSize());
        QCOMPARE(again.sizes(), kept);
    }

    // A window placed or stored for a larger screen shows whole on this one:
    // shrunk to the available area and moved inside it.
    void windowsFitTheScreen_data()
    {
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QRect>("shown");
        // Everything is computed from the real screen, whose free area need not start at 0,0 when
        // a panel takes up an edge.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint o = area.topLeft();
        const int w = area.width();
        const int h = area.height();
        QTest::newRow("inside") << QRect(o + QPoint(10, 10), QSize(300, 200)) << QRect(o + QPoint(10, 10), QSize(300, 200));
        // With an area 1000 wide, the window starts at 900 and would end at 1200. It is moved to
        // 700 and keeps its size, since 300 fits.
        QTest::newRow("past the right and bottom")
            << QRect(o + QPoint(w - 100, h - 50), QSize(300, 200)) << QRect(o + QPoint(w - 300, h - 200), QSize(300, 200));
        // With an area 1000 wide, the width is cut from 1400 to 1000 first, and the left edge then
        // has to go from 100 to 0 for it to fit. The height and the vertical position already fit
        // and stay.
        QTest::newRow("wider than the screen")
            << QRect(o + QPoint(100, 20), QSize(w + 400, 200)) << QRect(o + QPoint(0, 20), QSize(w, 200));
        QTest::newRow("larger both ways") << QRect(o - QPoint(50, 50), QSize(w * 2, h * 2)) << area;
    }
    void windowsFitTheScreen()
    {
        QFETCH(QRect, placed);
        QFETCH(QRect, shown);
        QWidget window;
        window.setGeometry(placed);
        vn_fitOnScreen(&window);
        QCOMPARE(window.geometry(), shown);
        // A placement asked larger than the screen is capped the same way.
        QWidget placedWindow;
        vnPlacement(placed.topLeft(), placed.size(), Qt::WindowNoState, 0).place(&placedWindow);
        QCOMPARE(placedWindow.geometry(), shown);
    }

    // A window closed where it was opened leaves the settings file as it is
    // (each write waits for the disk); a moved one is stored.
    void geometryIsWrittenOnlyWhenChanged()
    {
        const QString key = QStringLiteral("framework_window");
        QWidget window;
        window.setGeometry(QRect(30, 40, 300, 200));
        vnProfileChangeAction::saveWidgetGeometry(&window, key);
        QFile file(FenuIni().fileName());
        // The added line is a marker that does not survive the file being written anew. Finding it
        // later proves that no write took place, which comparing the stored values could not show.
        QVERIFY(file.open(QIODevice::Append));
        file.write("; kept unless the file is written again\n");
        file.close();
        // Opens the file afresh at each call, so it sees what is on disk at that moment.
        const auto marked = [&] {
            QFile read(file.fileName());
            return read.open(QIODevice::ReadOnly) && read.readAll().contains("; kept unless");
        };
        vnProfileChangeAction::saveWidgetGeometry(&window, key);
        QVERIFY(marked());
        // A shift of 15 pixels is a real change, so the next save writes the file and the marker
        // disappears.
        window.move(window.pos() + QPoint(15, 0));
        vnProfileChangeAction::saveWidgetGeometry(&window, key);
        QVERIFY(!marked());
        QCOMPARE(vnProfileChangeAction::getStoredWidgetGeometry(key).position, window.geometry().topLeft());
    }

    void styleSheetResources()
    {
        const QString sheet = kvo_styleSheet(QStringLiteral("kvo://fstyle118/TXT/BESCHEIDPRUEFUNGINFOCENTER_CSS"));
        QVERIFY(sheet.contains(QStringLiteral("QWidget#BescheidpruefungInfocenter")));
        // Colours are written as their values.
        QVERIFY(!sheet.contains(QStringLiteral("$COLOR")));
        KvoPlatformApi::LogCapture log;
        QVERIFY(kvo_styleSheet(QStringLiteral("kvo://fstyle118/TXT/GIBT_ES_NICHT")).isEmpty());
        // A path that climbs out of the folder yields an empty text, just like a missing sheet.
        QVERIFY(kvo_readStyleResource(QStringLiteral("kvo://fstyle118/TXT/../fenu")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Stylesheet kvo://fstyle118/TXT/GIBT_ES_NICHT fehlt")));
    }

    // A file is shown through its folder; a path that does not exist or is
    // not absolute opens nothing.
    void showInGraphicalShell()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("einspruch.pdf"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.close();
        QStringList opened;
        // Stands in for the desktop and only notes the path. It refers to the local list, so it
        // has to be taken out again before the test ends.
        setRunFileOpenerForTests([&opened](const QString& path) {
            opened.append(path);
            return true;
        });
        QVERIFY(kvo_showInGraphicalShell(file));
        QVERIFY(!kvo_showInGraphicalShell(folder.filePath(QStringLiteral("fehlt.pdf"))));
        QVERIFY(!kvo_showInGraphicalShell(QStringLiteral("einspruch.pdf")));
        setRunFileOpenerForTests(nullptr);
        // The list holds the folder and not the file. Its single entry also shows that the two
        // refused calls opened nothing.
        QCOMPARE(opened, QStringList{QDir(folder.path()).absolutePath()});
    }

    void mailLinksKeepRecipientSubjectAndBody_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("subject and body") << "mailto:steuer@example.de?subject=Frage&body=Guten%20Tag"
                                          << "mailto:steuer@example.de?subject=Frage&body=Guten%20Tag";
        // Parameters other than subject and body are taken out, wherever they stand, and the
        // remaining ones are joined again with a single "&".
        QTest::newRow("attachment dropped")
            << "mailto:steuer@example.de?subject=Frage&attach=/home/nutzer/fall.tolm2017&body=Text"
            << "mailto:steuer@example.de?subject=Frage&body=Text";
        // Once no parameter is left, the question mark goes as well.
        QTest::newRow("further recipients dropped") << "mailto:steuer@example.de?cc=x@example.org&bcc=y@example.org"
                                                    << "mailto:steuer@example.de";
    }

    void mailLinksKeepRecipientSubjectAndBody()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        UrlRecorder recorder;
        // The handler is registered for the whole program and points to a local object, so it is
        // removed again before the recorder dies.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
        QVERIFY(vnLinkDispatcher::dispatch(link, LinkOrigin::Outside));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(opened)});
    }

    void framelessVersusNot()
    {
        RecordingWindow framed;
        QVERIFY(!framed.isFramelessWindow());
        QVERIFY(!framed.logoFrame());
        // In a window with a system frame there is no title bar to hold the action, so setting an
        // icon creates none.
        framed.setActionIcon(QIcon(), 1);
        QVERIFY(!framed.getTitleBarAction(1));

        RecordingWindow frameless(Qt::Window | Qt::FramelessWindowHint);
        QVERIFY(frameless.isFramelessWindow());
        QVERIFY(frameless.logoFrame());
        QVERIFY(!frameless.getTitleBarAction(3));
        // Setting the icon is what creates the action; before this, getTitleBarAction(3) gave
        // null.
        frameless.setActionIcon(QIcon(), 3);
        frameless.setActionIcon(QIcon(), 4);
        QVERIFY(frameless.getTitleBarAction(3));
        // The first argument concerns action 3 (undo) and the second action 4 (redo), so exactly
        // one of the two is enabled afterwards.
        frameless.slotUndoRedoAvailable(true, false);
        QVERIFY(frameless.getTitleBarAction(3)->isEnabled());
        QVERIFY(!frameless.getTitleBarAction(4)->isEnabled());
        frameless.setUndoRedoVisible(false);
        QVERIFY(!frameless.getTitleBarAction(3)->isVisible());
        QVERIFY(!frameless.getTitleBarAction(4)->isVisible());
        // The logo frame follows the start page.
        connect(&frameless, &vnCommonMainWindow::backstageShown, frameless.logoFrame(),
                &KvoPlatformApi::KvoLogoFrame::onBackstageShown);
        emit frameless.backstageShown();
        QVERIFY(frameless.logoFrame()->isBackstage());
    }

    void commandsReachTheWindow()
    {
        RecordingWindow window;
        // Posted first but received last: a posted command waits in the queue, while
        // SendQtWmCommand calls the window directly and returns its result.
        PostQtWmCommand(window, CommandId::SaveCase);
        QCOMPARE(SendQtWmCommand(window, 7), 42L);
        QCOMPARE(window.commands, QList<int>{7});
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(window.commands, (QList<int>{7, CommandId::SaveCase}));
    }

    void toolbarActionPostsItsCommand()
    {
        RecordingWindow window;
        vnCommonApplication::setMainWidget(&window);
        QVERIFY(!vn_getToolBar(1));
        // The bar can be found by its id from its construction until its deletion, which the
        // lookups before and after check.
        auto* bar = new vnToolBar(1, QStringLiteral("Datei"));
        vnAction* save = bar->addCommandAction(CommandId::SaveCase, QIcon(), QStringLiteral("Speichern"));
        QCOMPARE(vn_getToolBar(1), bar);
        QCOMPARE(bar->getAction(CommandId::SaveCase), save);
        // Triggering only posts the command to the main widget, so the window has nothing to show
        // before the posted events are sent.
        save->trigger();
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(window.commands, QList<int>{CommandId::SaveCase});
        delete bar;
        QVERIFY(!vn_getToolBar(1));
        vnCommonApplication::setMainWidget(nullptr);
    }

    void windowStack()
    {
        Verwaltung* stack = GetFensterStack(1);
        QVERIFY(!stack->GetTop());
        // An empty stack has nothing to refuse, so saving its top succeeds.
        QVERIFY(stack->saveTop());
        // The stack takes over both dialogs: KillAll() deletes them, even though the upper one
        // refuses to give up its input. The QPointer below turns null when its dialog is destroyed
        // and so proves it.
        auto* first = new RefusingDialog(QStringLiteral("AA[M]\\AA0001"), false);
        auto* second = new RefusingDialog(QStringLiteral("AA[M]\\AA0002"), true);
        stack->push(first);
        stack->push(second);
        QCOMPARE(stack->GetTop(), second);
        QVERIFY(!stack->saveTop(false, false, false, false));
        QPointer<zWinDialog> watch(first);
        stack->KillAll();
        QVERIFY(!stack->GetTop());
        QVERIFY(watch.isNull());
        QVERIFY(GetFensterStack(2) != stack);
    }

    void dialogsOpenByPath()
    {
        RecordingWindow window;
        vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
        // The factory found through the static call has to be the one that belongs to the window
        // just made.
        QCOMPARE(factory, window.mainWidgetFactory());
        zWinDialog* dialog = factory->openDialogByDlgPath(QStringLiteral("AA[F]\\AA0001"));
        QVERIFY(dialog);
        QCOMPARE(dialog->getDlgPath(), QStringLiteral("AA[F]\\AA0001"));
        QCOMPARE(GetFensterStack(1)->GetTop(), dialog);
        QVERIFY(!factory->isBackStageActive());
        // LASTDLG is no form of its own but stands for the path opened last, here AA[F]\AA0001
        // with its person part.
        QCOMPARE(factory->openDialogByDlgPath(QStringLiteral("LASTDLG"))->getDlgPath(), QStringLiteral("AA[F]\\AA0001"));

        KvoPlatformApi::LogCapture log;
        // No builder is registered for this path: the result is null and the log names the path in
        // full.
        QVERIFY(!factory->openDialogByDlgPath(QStringLiteral("ZZ[M]\\ZZ9999")));
        QVERIFY(log.contains(QStringLiteral("Kein Dialog zum Pfad \"ZZ[M]\\ZZ9999\"")));
        factory->showBackStage();
        QVERIFY(factory->isBackStageActive());
    }
};

FENU_TEST_MAIN(FrameworkTest)
#include "tst_framework.moc"
