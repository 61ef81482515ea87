// The main window's update events (customEvent) and window messages
// (dispatch), the auto-save tick, the settings change and the developer
// checks.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "core/options/optionnames.h"
#include "messagefixture.h"
#include "mvclientfixture.h"
#include "mvpeer.h"
#include "mandverw/mvdlg.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vnprinterwatcher.h"
#include "gui/print/vnprinterlist.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "peerlink/windowmessage.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDialog>
#include <QKeyEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTextDocument>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;
using MessageFixture::FakeConnector;
using MessageFixture::MessageWindow;

namespace {

// The event lives on the stack and goes through sendEvent, which returns only after the window has
// handled it. A test can therefore check the results straight away; only what the window posts in
// turn needs a sendPostedEvents call.
void sendUpdate(QWidget& window, int flags)
{
    vnUpdateGuiEvent event(flags);
    QCoreApplication::sendEvent(&window, &event);
}

// The snapshot labels of the rebuild's performance line, in order.
QStringList rebuildLabels(const KvoPlatformApi::LogCapture& log)
{
    // Only the first matching line counts. A second rebuild in the same capture would go unnoticed
    // here, so a test should send one update per capture.
    for (const QString& line : log.lines()) {
        const int start = line.indexOf(QLatin1String("perf VN_UPDATEGUIEVENT [type 2]: "));
        if (start < 0)
            continue;
        QStringList labels;
        // The search for ": " starts at the match, so it finds the colon that ends the prefix and
        // not one earlier in the log line. What follows is split into one part per snapshot.
        const QStringList parts = line.mid(line.indexOf(QLatin1String(": "), start) + 2).split(QStringLiteral("; "));
        for (const QString& part : parts) {
            // Drops the last two words of a part, the measured value and its unit: "buildMenu 12
            // ms" becomes "buildMenu". Times differ from run to run, so only the labels can be
            // compared.
            const QString label = part.section(QLatin1Char(' '), 0, -3);
            if (label != QLatin1String("total"))
                labels << label;
        }
        return labels;
    }
    // No performance line means no rebuild took place, and the row "not asked" expects just this
    // empty list.
    return {};
}

// Message ids of registered names are handed out at run time, so a test has to ask for them by
// name and cannot write them down as constants.
std::uint32_t registered(const char* name)
{
    return KvoPlatformApi::WinApi::Gdi::registerWindowMessage(QLatin1String(name));
}

// Calls dispatch directly, without the event loop, and returns its answer. The static_cast is
// unchecked: the widget passed in must really be a vnFhoMainWindow, as MessageWindow is. A test
// that needs the reply value has to build its own vnEvent, because this one is gone on return.
int sendMessage(QWidget& window, std::uint32_t message, std::uint32_t wParam = 0, std::uint32_t lParam = 0)
{
    vnEvent evt(&window, message, wParam, lParam);
    return static_cast<vnFhoMainWindow&>(window).dispatch(&evt);
}

// A question that, while it is open, brings message 19 once more.
class NestingInteraction : public KvoServices::UserInteraction
{
public:
    // Installs itself as the current interaction and keeps the one it replaces. The destructor
    // puts that one back, so the object's scope decides how long questions are answered here.
    explicit NestingInteraction(QWidget& window) : m_window(window), m_previous(install(this)) {}
    ~NestingInteraction() override { install(m_previous); }

    // Runs inside the outer dispatch of message 19, which waits for this answer. If the inner
    // message asked a question too, ask would be entered again and nested would grow beyond one
    // entry. The answer No makes the outer message return 1.
    KvoServices::UserAnswer ask(const KvoServices::UserRequest&) override
    {
        nested.append(sendMessage(m_window, 19));
        return KvoServices::UserAnswer::choice(DialogButton::No);
    }

    QList<int> nested;

private:
    // Only a reference is held, so the window has to be declared before this object and outlive
    // it.
    QWidget& m_window;
    UserInteraction* m_previous;
};

// Ends with a line break, so the connector's own text starts on a new line. connectorErrors
// compares the sum of both with the plain text of the box.
const QString connectorFailure =
    QStringLiteral("Der Datenaustausch mit PLH konnte nicht durchgeführt werden aufgrund folgenden Fehlers:\n");

} // namespace

// Qt Test runs a slot once per row of the function with the same name plus "_data", and calls init
// and cleanup around each row. No row may rely on the state left by the one before.
class WindowMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test begins with no start parameters and in the mode EST. Tests that need "-mv=1" call
    // startWith again before they create their window, and those that need another mode set it
    // themselves.
    void init()
    {
        ModeFixture::startWith({});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    }

    // Qt Test also calls this after a failed check, which leaves the test function early, so the
    // cleaning up belongs here and not at the end of a test.
    void cleanup() { ModeFixture::cleanUp(); }

    // Flags below 128 rebuild the GUI only when the core asked for it, with a
    // snapshot after each step.
    void rebuild_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("flags");
        QTest::addColumn<quint32>("testFlags");
        QTest::addColumn<QStringList>("labels");
        // The steps shared by the rows. Between them stands the desktop step, whose label depends
        // on the flags; after them come the optional module check and the closing
        // ClearRebuildGUI2.
        const QStringList head{"ClearRebuildGUI", "buildMenu"};
        const QStringList tail{"AllgemeineAngabensindvoll", "updateCentralWidget", "setMainCaption",
                               "updateLastProject"};
        QTest::newRow("not asked") << false << 0 << 0u << QStringList();
        QTest::newRow("asked") << true << 0 << 0u
                               << head + QStringList{"rebuildDesktop"} + tail + QStringList{"ClearRebuildGUI2"};
        QTest::newRow("flag 1") << true << 1 << 0u
                                << head + QStringList{"rebuildDesktop(true)"} + tail
                                       + QStringList{"ClearRebuildGUI2"};
        // Test flag 4 adds one step, and its place matters: after updateLastProject and before
        // ClearRebuildGUI2.
        QTest::newRow("module check") << true << 0 << 4u
                                      << head + QStringList{"rebuildDesktop"} + tail
                                             + QStringList{"checkDelayLoadDlls", "ClearRebuildGUI2"};
    }

    void rebuild()
    {
        QFETCH(bool, asked);
        QFETCH(int, flags);
        QFETCH(quint32, testFlags);
        QFETCH(QStringList, labels);
        MessageWindow window;
        // Set for every row, also to 0, so that the 4 of the module check row cannot reach another
        // row.
        vn_setTestFlags(testFlags);
        if (asked)
            GetGlobal()->SetRebuildGUI();
        // Capturing starts after the window is built, so log lines from its construction cannot be
        // mistaken for the rebuild's.
        KvoPlatformApi::LogCapture log;
        sendUpdate(window, flags);
        QCOMPARE(rebuildLabels(log), labels);
        // A rebuild selects the viewer exactly once and passes on whether flag 1 was set: flags 1
        // gives {true}, flags 0 gives {false}. Without a request the list stays empty.
        QCOMPARE(window.viewerSelections, asked ? QList<bool>{flags == 1} : QList<bool>());
        // The request must be used up by the rebuild, or the next update event would rebuild
        // again.
        QVERIFY(!GetGlobal()->rebuildGUI());
        // A widget left with updates disabled would no longer repaint, so they have to be on again
        // after the rebuild.
        QVERIFY(window.updatesEnabled());
    }

    // The first of the flags 128, 256, 1024, 2048 and 4096 decides. 128
    // without a modal dialog runs the update of 2048 and sends the client
    // text.
    void flagOrder_data()
    {
        // Each row but the last sets two neighbouring flags, and the expected counts belong to the
        // lower one. For 128 | 256 that is one update and one client text but no GUI check; a
        // window that also handled 256 would show guiChecks 1.
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("updates");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("guiChecks");
        QTest::addColumn<int>("dialogsOpened");
        QTest::newRow("128 and 256") << (128 | 256) << 1 << QStringList{"Mitglied 42"} << 0 << 0;
        QTest::newRow("256 and 1024") << (256 | 1024) << 0 << QStringList() << 1 << 0;
        QTest::newRow("1024 and 2048") << (1024 | 2048) << 0 << QStringList() << 0 << 1;
        // Tells 2048 from 128: both run the connector update, but here no client text may be sent.
        QTest::newRow("2048 and 4096") << (2048 | 4096) << 1 << QStringList() << 0 << 0;
        // 512 is not among the deciding flags and must cause none of the effects counted here.
        QTest::newRow("512 alone") << 512 << 0 << QStringList() << 0 << 0;
    }

    void flagOrder()
    {
        QFETCH(int, flags);
        QFETCH(int, updates);
        QFETCH(QStringList, texts);
        QFETCH(int, guiChecks);
        QFETCH(int, dialogsOpened);
        MessageWindow window;
        FakeConnector connector;
        FenuTest::MvPeer link;
        FenuTest::MvClientFixture clients;
        // Provides a client-management link, so that a wrongly handled 4096 in the row "2048 and
        // 4096" would have something to connect to. Only then does the isConnected check at the
        // end mean anything.
        clients.handOver(link);
        ScriptedUserInteraction script;
        QSignalSpy clientTexts(&window, &vnFhoMainWindow::signal_setMandantText);
        // Flag 1024 shows itself only through a dialog opened by the widget factory, so the
        // factory's signal is counted.
        QSignalSpy opened(window.mainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        sendUpdate(window, flags);
        QCOMPARE(connector.updates.size(), updates);
        // Every update these flags start carries the pair (0, 2). connectorForeground expects (0,
        // 0) for its first one.
        for (const auto& update : connector.updates)
            QCOMPARE(update, qMakePair(0, 2));
        QStringList sent;
        for (const QList<QVariant>& signal : clientTexts)
            sent << signal.first().toString();
        QCOMPARE(sent, texts);
        QCOMPARE(window.guiChecks, guiChecks);
        QCOMPARE(opened.count(), dialogsOpened);
        // The client-management update never ran: nothing connected.
        QVERIFY(!GetMandantGlobal(1)->isConnected());
    }

    // While a modal dialog is open the personal data wait for it; once it is
    // gone the event comes back, once.
    void personalDataWaitForTheModalDialog()
    {
        MessageWindow window;
        FakeConnector connector;
        QSignalSpy clientTexts(&window, &vnFhoMainWindow::signal_setMandantText);
        // Created on the heap because the test has to end the dialog's life in the middle of the
        // function.
        auto* dialog = new QDialog;
        dialog->setModal(true);
        // show returns at once, where exec would block in its own event loop. The dialog counts as
        // the active modal widget only once it is shown, so setModal comes first.
        dialog->show();
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        sendUpdate(window, 128);
        // Sent twice on purpose: two waiting requests must end in a single update later.
        sendUpdate(window, 128);
        // Delivers what the window may have posted to itself. With the dialog still open this must
        // not start the exchange.
        QCoreApplication::sendPostedEvents(&window);
        QVERIFY(connector.updates.isEmpty());

        // Deleting the dialog ends the modal state; the next round of posted events then brings
        // the one deferred update and its client text.
        delete dialog;
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(connector.updates.size(), 1);
        QCOMPARE(clientTexts.count(), 1);
    }

    // A failed exchange is reported with the connector's text as written;
    // code 64 ends the program through the window's quit preparation.
    void connectorErrors_data()
    {
        // Code -1 means the exchange worked and shows no box. Codes 64 and 5 both show one box,
        // but only 64 closes the window.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("closed");
        QTest::newRow("exchanged") << -1 << 0 << false;
        QTest::newRow("code 64") << 64 << 1 << true;
        QTest::newRow("another code") << 5 << 1 << false;
    }

    void connectorErrors()
    {
        QFETCH(int, code);
        QFETCH(int, boxes);
        QFETCH(bool, closed);
        MessageWindow window;
        // The test reads "closed" from isVisible, and a window that was never shown would look
        // closed in every row.
        window.show();
        FakeConnector connector;
        connector.errorCode = code;
        // Holds three things that must reach the user unchanged: a $VAL(set(...)) expression, HTML
        // tags and a line break.
        connector.errorText = QStringLiteral("Fehler $VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X)) <b>fett</b>\nzweite");
        ScriptedUserInteraction script;
        sendUpdate(window, 2048);
        QCOMPARE(connector.updates.size(), 1);
        QCOMPARE(script.transcript().size(), boxes);
        QCOMPARE(window.isVisible(), !closed);
        // Without a box the transcript is empty and there is no last entry to look at.
        if (boxes == 0)
            return;
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        // The box text is HTML. Rendering it and reading it back as plain text gives what the user
        // sees, so tags that took effect instead of being displayed would be missing from the
        // comparison.
        QTextDocument shown;
        shown.setHtml(script.last().text);
        QCOMPARE(shown.toPlainText(), connectorFailure + connector.errorText);
        // Had the expression been evaluated, set would have written X into this field. Empty
        // proves that it was treated as mere text.
        QVERIFY(ModeFixture::activeCase()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString().isEmpty());
    }

    // 4096: the client's number goes from the client database into the
    // case's records (read by the number as a bound value), then the
    // master-data comparison is offered; a changed case is refreshed.
    void clientNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("offered");
        // The order matters: rows take the person record with mid(0, 1) and the master record with
        // mid(1).
        const QStringList both{"Aa_[M]\\Aa0001_\\aa1_Name", "Kont_[M]\\Stamm001_[0]\\st1_Name"};
        QTest::newRow("no client") << 0 << both << "" << false;
        QTest::newRow("no records") << 1 << QStringList() << "" << true;
        QTest::newRow("both records, client row") << 1 << both << "M-0007" << true;
        // The number text has to arrive in the record character for character, like any other
        // number.
        QTest::newRow("person record, hostile number text") << 1 << QStringList(both.mid(0, 1)) << "1 OR 1=1" << true;
        QTest::newRow("master record, no row") << 2 << QStringList(both.mid(1)) << "" << false;
    }

    void clientNumber()
    {
        QFETCH(int, number);
        QFETCH(QStringList, records);
        QFETCH(QString, written);
        QFETCH(bool, offered);
        MessageWindow window;
        Steuer* steuer = ModeFixture::activeCase();
        // Writing a name gives the case the records of this row. Those not listed stay away, and
        // the number must not turn up in them.
        for (const QString& path : records)
            steuer->setValue(path, DatenTyp("Muster"));
        FenuTest::MvPeer link;
        FenuTest::MvClientFixture clients;
        clients.handOver(link, unsigned(number));
        if (!written.isEmpty())
            clients.setPersData({{QStringLiteral("aa1_Mandantennummer"), written}});
        ScriptedUserInteraction script;
        sendUpdate(window, 4096);
        QCOMPARE(script.transcript().size(), offered ? 1 : 0);
        if (offered)
            QCOMPARE(script.last().title, QStringLiteral("Unterschiede beim Einladen (Mandantendaten -> Fall)"));
        // The dialog was closed without confirming: its differences count.
        QCOMPARE(window.refreshes, offered ? QList<int>{1} : QList<int>());
        const bool person = records.contains(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"));
        const bool master = records.contains(QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Name"));
        // Only client 1 brings a number. With both records and "M-0007" both fields must read
        // "M-0007"; with the person record alone the master field stays empty. Clients 0 and 2
        // leave both empty.
        const QString expected = number == 1 ? (written.isEmpty() ? QStringLiteral("10001") : written) : QString();
        QCOMPARE(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Mandantennummer")).toQString(),
                 person ? expected : QString());
        QCOMPARE(steuer->getValue(QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Mandantennummer")).toQString(),
                 master ? expected : QString());
    }

    void dialogClosedEvent()
    {
        MessageWindow window;
        // postEvent takes ownership of the event, so it must come from new, unlike the stack
        // events passed to sendEvent. The three values have to arrive in the order they were
        // given.
        QCoreApplication::postEvent(&window, new vnCheckGuiAfterCloseEvent(1125, 3, true));
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(window.closedDialogs, (QList<QVariantList>{{1125, 3, true}}));
    }

    // Message 19 (the minimised window is restored): columns connector
    // connected and locked, client management with no case open, the answer
    // to the question; the result, the boxes and whether the window closed.
    void queryOpen_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<bool>("noCase");
        // An answer of -1 means that none is scripted. A question asked all the same counts as
        // closed without a choice, which the row "locked, box closed" expects to work like No.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("closed");
        // Kept as int because the answer column is an int and QTest matches column types exactly.
        const int yes = DialogButton::Yes;
        const int no = DialogButton::No;
        const QString question = "Steuerprogramm beenden?";
        // clang-format off
        QTest::newRow("neither") << false << false << false << false << -1 << 0 << QStringList() << false;
        QTest::newRow("connector") << true << false << false << false << -1 << 0 << QStringList() << false;
        QTest::newRow("locked, stay") << true << true << false << false << no << 1 << QStringList{question} << false;
        QTest::newRow("locked, box closed") << true << true << false << false << -1 << 1 << QStringList{question}
                                            << false;
        QTest::newRow("locked, end") << true << true << false << false << yes << 0 << QStringList{question} << true;
        QTest::newRow("client management, no case") << false << false << true << true << -1 << 1
                                                    << QStringList{"Hinweis"} << false;
        QTest::newRow("client management, a case") << false << false << true << false << -1 << 0 << QStringList()
                                                   << false;
        // Both checks apply, the connector's first. Yes closes the window and would alone give 0,
        // but the missing case then adds its notice and makes the result 1.
        QTest::newRow("locked and no case, end") << true << true << true << true << yes << 1
                                                 << QStringList{question, "Hinweis"} << true;
        // clang-format on
    }

    void queryOpen()
    {
        QFETCH(bool, connected);
        QFETCH(bool, locked);
        QFETCH(bool, clientManagement);
        QFETCH(bool, noCase);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QStringList, boxes);
        QFETCH(bool, closed);
        // The start parameters have to be in place before the window is created, so this second
        // start comes first.
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        MessageWindow window;
        window.show();
        FakeConnector connector;
        connector.connected = connected;
        connector.locked = locked;
        // Puts the window into the state of the rows without an open case.
        if (noCase)
            window.setFlag(0x4000);
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        QCOMPARE(sendMessage(window, 19), result);
        QStringList titles;
        for (const KvoServices::TranscriptEntry& entry : script.transcript())
            titles << entry.title;
        QCOMPARE(titles, boxes);
        // The notice comes after the question when both appear, so it is the last entry in either
        // row that has one.
        if (boxes.contains(QStringLiteral("Hinweis")))
            QVERIFY(script.last().text.startsWith(QStringLiteral("<b>Keine Datei geöffnet</b>")));
        QCOMPARE(window.isVisible(), !closed);
    }

    // A 19 that comes while the question of another is open is refused; the
    // counter is back at 0 afterwards, on every way out.
    void queryOpenReentry()
    {
        MessageWindow window;
        FakeConnector connector;
        connector.locked = true;
        {
            // The block ends the nesting interaction, and with it its installation, before the
            // next message is sent.
            NestingInteraction nesting(window);
            QCOMPARE(sendMessage(window, 19), 1);
            // Exactly one entry with 1: the inner message was refused without asking a question of
            // its own.
            QCOMPARE(nesting.nested, QList<int>{1});
        }
        connector.connected = false;
        // With the connector gone nothing is left to ask. A counter still above 0 would refuse
        // this message with 1, so 0 shows that it was reset.
        QCOMPARE(sendMessage(window, 19), 0);
    }

    // Messages of the framework: columns message, wParam, lParam, viewer 1;
    // the answer and what reached the form view.
    void frameworkMessages_data()
    {
        QTest::addColumn<quint32>("message");
        QTest::addColumn<quint32>("wParam");
        QTest::addColumn<quint32>("lParam");
        QTest::addColumn<bool>("formViewer");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("posted");
        QTest::newRow("36") << 36u << 0u << 0u << false << 0 << false;
        QTest::newRow("key down, viewer 1") << 256u << 0x41u << 0x4000000u << true << 0 << true;
        // The key code 0x1000004 does not fit into 16 bits, so a wParam cut short on its way to
        // the form view would be noticed.
        QTest::newRow("key up, viewer 1") << 257u << 0x1000004u << 0u << true << 0 << true;
        QTest::newRow("key down, no viewer 1") << 256u << 0x41u << 0u << false << 0 << false;
        QTest::newRow("screen saver") << 274u << 0xF140u << 0u << false << 0 << false;
        // The low four bits of a system command do not belong to its number: 0xF141 without them
        // is 0xF140, the same command as in the row above.
        QTest::newRow("screen saver, low bits") << 274u << 0xF141u << 0u << false << 0 << false;
        QTest::newRow("other system command") << 274u << 0xF150u << 0u << false << 0 << false;
    }

    void frameworkMessages()
    {
        QFETCH(quint32, message);
        QFETCH(quint32, wParam);
        QFETCH(quint32, lParam);
        QFETCH(bool, formViewer);
        QFETCH(int, result);
        QFETCH(bool, posted);
        MessageWindow window;
        MessageFixture::FormViewController controller;
        controller.withFormViewer = formViewer;
        window.useViewController(&controller);
        QCOMPARE(sendMessage(window, message, wParam, lParam), result);
        // Keys are posted to the form view, not sent, so its list stays empty until its events are
        // delivered here.
        QCoreApplication::sendPostedEvents(&controller.formView);
        const QList<QList<quint32>> forwarded{{message, wParam, lParam}};
        QCOMPARE(controller.formView.received, posted ? forwarded : QList<QList<quint32>>());
        // Message 36 has no reply to compare; its effect is the window's minimum size.
        if (message == 36)
            QCOMPARE(window.minimumSize(), QSize(200, 200));
    }

    // Keys that reach the window and its first show come to dispatch.
    void frameworkSources()
    {
        MessageWindow window;
        MessageFixture::FormViewController controller;
        controller.withFormViewer = true;
        window.useViewController(&controller);
        window.show();
        // The first show alone must have set the minimum size, since no message was sent by hand.
        QCOMPARE(window.minimumSize(), QSize(200, 200));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
        QCoreApplication::sendPostedEvents(&controller.formView);
        // Press becomes 256 and release 257, with Qt's key code as wParam and the modifiers as
        // lParam.
        QCOMPARE(controller.formView.received,
                 (QList<QList<quint32>>{{256u, quint32(Qt::Key_F5), quint32(Qt::ShiftModifier)},
                                        {257u, quint32(Qt::Key_F5), quint32(Qt::ShiftModifier)}}));
    }

    // Restoring the minimised window asks dispatch (19) first; a refusal
    // minimises it again.
    void restoreAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("stay with the connector") << int(DialogButton::No) << true;
        QTest::newRow("end the program") << int(DialogButton::Yes) << false;
    }

    void restoreAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, minimised);
        MessageWindow window;
        FakeConnector connector;
        // The lock is what makes message 19 ask; without it the window would be restored with no
        // question.
        connector.locked = true;
        window.showMinimized();
        ScriptedUserInteraction script;
        // Must be set before showNormal, because the question comes up while the window is being
        // restored.
        script.answerChoice(answer);
        window.showNormal();
        QCoreApplication::sendPostedEvents(&window);
        // Minimising the window again after a refusal must not lead to a second question.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(window.isMinimized(), minimised);
    }

    // The client-management message and the window's answers to other
    // programs.
    void registeredMessages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("wParam");
        QTest::addColumn<quint32>("lParam");
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value"); // -1: no value; -2: the window id
        QTest::newRow("forget the process") << "WM_VN_MV_MESSAGE" << 100u << 0u << false << 1 << -1;
        // The program itself binds no client-management program.
        QTest::newRow("bind from the program") << "WM_VN_MV_MESSAGE" << 100u << 4711u << false << 1 << -1;
        QTest::newRow("client number") << "WM_VN_MV_MESSAGE" << 105u << 7u << false << 0 << -1;
        QTest::newRow("window id") << "WM_VN_GET_OTHER_INSTANCE_HWND18" << 4711u << 0x1000u << false << 1 << -2;
        // Here 0 is a real answer and differs from the -1 rows, where the event carries no reply
        // value at all.
        QTest::newRow("connector mode, off") << "WM_VN_ISPLHCONNECTORMVMODE_MESSAGE" << 4711u << 0x1000u << false << 1
                                             << 0;
        QTest::newRow("connector mode, client management")
            << "WM_VN_ISPLHCONNECTORMVMODE_MESSAGE" << 4711u << 0x1000u << true << 1 << 1;
    }

    void registeredMessages()
    {
        QFETCH(QString, name);
        QFETCH(quint32, wParam);
        QFETCH(quint32, lParam);
        QFETCH(bool, clientManagement);
        QFETCH(int, result);
        QFETCH(int, value);
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        MessageWindow window;
        // Built here instead of through sendMessage, because the reply value is read from the
        // event after dispatch has returned.
        vnEvent evt(&window, registered(name.toLatin1().constData()), wParam, lParam);
        QCOMPARE(window.dispatch(&evt), result);
        QCOMPARE(evt.hasReplyValue(), value != -1);
        // The window id is known only once the window exists, so the table holds -2 in its place.
        if (value == -2)
            QCOMPARE(evt.replyValue(), std::uint32_t(window.winId()));
        else if (value >= 0)
            QCOMPARE(evt.replyValue(), std::uint32_t(value));
    }

    // The connector hands the program back: unlocked, the personal data
    // exchanged and the client text sent; without a connector a notice.
    void connectorForeground()
    {
        MessageWindow window;
        FakeConnector connector;
        QSignalSpy clientTexts(&window, &vnFhoMainWindow::signal_setMandantText);
        ScriptedUserInteraction script;
        QCOMPARE(sendMessage(window, registered("WM_PLH_SETFORGROUNDWINDOW18")), 1);
        QCOMPARE(connector.unlocks, 1);
        QVERIFY(!connector.updates.isEmpty());
        // Only the first update is pinned down; further ones are allowed.
        QCOMPARE(connector.updates.first(), qMakePair(0, 0));
        QVERIFY(!clientTexts.isEmpty());
        QCOMPARE(clientTexts.first().first().toString(), QStringLiteral("Mitglied 42"));

        // A failed exchange turns the answer into 0. It shows no box: the transcript holds one
        // entry after all three messages, and that is the notice for the missing connector.
        connector.errorCode = 3;
        QCOMPARE(sendMessage(window, registered("WM_PLH_SETFORGROUNDWINDOW18")), 0);
        connector.connected = false;
        QCOMPARE(sendMessage(window, registered("WM_PLH_SETFORGROUNDWINDOW18")), 0);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Bitte beenden Sie zuerst das laufende Steuerprogramm."));
    }

    // Auto-save ticks (275): columns mode, planning mode, sample case; whether
    // the auto-save file was written. The clock runs on either way.
    void autoSaveTick_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<bool>("planning");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<bool>("saved");
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << false << false << true;
        // This row and the next each change one thing against the first, so planning mode and the
        // sample case are each shown to prevent saving by themselves.
        QTest::newRow("planning mode") << ulong(PROGRAM_MODE::EST) << true << false << false;
        QTest::newRow("sample case") << ulong(PROGRAM_MODE::EST) << false << true << false;
        QTest::newRow("cash-basis profit") << ulong(PROGRAM_MODE::EUE) << false << false << false;
        QTest::newRow("vehicle logbook") << ulong(PROGRAM_MODE::FAHRTENBUCH) << false << false << false;
        QTest::newRow("VAT return") << ulong(PROGRAM_MODE::UST) << false << false << true;
        QTest::newRow("no mode") << ulong(PROGRAM_MODE::KEIN_MODUS) << false << false << false;
    }

    void autoSaveTick()
    {
        QFETCH(ulong, mode);
        QFETCH(bool, planning);
        QFETCH(bool, sample);
        QFETCH(bool, saved);
        MessageWindow window;
        KVO::Project::setCurrentModi(mode);
        window.planning = planning;
        if (sample)
            ModeFixture::activeCase()->setProperty(OptionKey::Musterfall, DatenTyp(true));
        // A changed value gives the case something to save.
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
        AutoSave::initAutoSave(CommandId::AutoSaveDue);
        // QTime takes hours and minutes, so this is five minutes. The test does not wait for them
        // but calls tick itself.
        AutoSave::autoSaveTime(QTime(0, 5));
        AutoSave::autoSave(&window, -1);
        AutoSave::tick();
        QCOMPARE(QFile::exists(AutoSave::getAutoSaveName()), saved);
        QVERIFY(AutoSave::isClockRunning());
        // The auto-save file does not replace the user's own saving: the case still counts as
        // changed afterwards, also in the rows where the file was written.
        QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
    }

    // A changed printer list comes as the settings change "devices".
    void printersChanged()
    {
        MessageWindow window;
        QStringList printers{"Laser"};
        // The lambdas hold the list by reference and read it at each call, so appending to it
        // later is enough to simulate a new printer.
        vnPrinterWatcher watcher([&] { return printers; });
        vnPrinterList::setPrinterSource([&] { return printers; }, [] { return QStringLiteral("Laser"); });
        QVERIFY(!watcher.check());
        // An unchanged list must not be reported, neither on the first check nor on a repeated
        // one.
        QVERIFY(!watcher.check());
        printers << "Tinte";
        KvoPlatformApi::LogCapture log;
        QVERIFY(watcher.check());
        QCOMPARE(window.settingChanges, QStringList{"devices"});
        // The PDF entry does not come from the source given above; the printer list adds it after
        // the real printers.
        QVERIFY(log.contains(QStringLiteral("Drucker: Laser, Tinte, PDF-Datei; gewählt: Laser")));
        // The source refers to the local list of this test and would dangle after the function
        // returns, so it is removed here.
        vnPrinterList::setPrinterSource({}, {});

        // The string value names the setting that changed. Calling the handler directly with
        // another name than "devices" checks its answer, 0.
        vnEvent fonts(&window, 26u, 0u, 0u);
        fonts.setStringValue(QStringLiteral("fonts"));
        QCOMPARE(window.handleSettingChange(&fonts), 0);
    }

    void moduleCheck_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<QString>("logged");
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << "checkDelayLoadDlls: fkont18.dll ist geladen";
        QTest::newRow("after the cash-basis profit") << ulong(PROGRAM_MODE::EUE) << "";
    }

    void moduleCheck()
    {
        QFETCH(ulong, mode);
        QFETCH(QString, logged);
        MessageWindow window;
        window.init(); // the banking plug-in loads the accounts module
        KVO::Project::setCurrentModi(mode);
        // The same test flag that adds the checkDelayLoadDlls step in rebuild.
        vn_setTestFlags(4);
        KvoPlatformApi::LogCapture log;
        window.checkDelayLoadDlls();
        // An empty text in the table stands for no such line at all. Counting also catches a line
        // logged twice.
        QCOMPARE(log.count(QStringLiteral("checkDelayLoadDlls:")), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
    }

    // The help search of the developer harness, its runs without start
    // parameters and the client management's answers.
    void harnessNotBuiltAnswers()
    {
        MessageWindow window;
        KvoPlatformApi::LogCapture log;
        // Any name other than "dllchk" stands for a call that must not reach the help search.
        window.dllCheckTest(QStringLiteral("andere"));
        QVERIFY(!log.contains(QStringLiteral("FenuHelp::find")));
        // The help search is built: it runs without a not-built answer.
        window.dllCheckTest(QStringLiteral("dllchk"));
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        // Without start parameters there is nothing to open and no test.
        QStringList cases;
        // The result is 1 although nothing ran, and the list of cases must come back as empty as
        // it went in.
        QCOMPARE(window.runRegressionTests(cases, &window, nullptr, nullptr), 1);
        QVERIFY(cases.isEmpty());
        QCOMPARE(window.runAutoTest(nullptr), 0);
        QVERIFY(log.contains(QStringLiteral("ASSERT mainapp/fenutest:")));
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        QCOMPARE(vn_mvGetMandantNr(), 0u);
        int year = 2018;
        QCOMPARE(vn_mvShowImportDialog(&window, 1, 1, &year), 0);
    }
};

FENU_TEST_MAIN(WindowMessagesTest)
#include "tst_windowmessages.moc"
