// The programs that depend on this one: the processes connected to the peer
// link keep the program from closing until the user has ended them.
#include "fenutest.h"
#include "forkedpeer.h"
#include "messagefixture.h"
#include "mvpeer.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenufunc.h"
#include "widgets/dialog/dialogbutton.h"

#include <QFileInfo>
#include <QProcess>

using FenuTest::MvPeer;
using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;
using MessageFixture::MessageWindow;

namespace {

// A fenu-peer of the role "tool" that waits for a notice.
class ToolPeer
{
public:
    ToolPeer()
    {
        m_process.start(QStringLiteral(FENU_PEER_PROGRAM), {"--role", "tool", "--listen", "--timeout", "60000"});
        m_process.waitForStarted();
    }
    ~ToolPeer() { end(); }
    qint64 pid() const { return m_process.processId(); }
    void end()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// Answers from the script; before each answer it runs the step.
class SteppedInteraction : public ScriptedUserInteraction
{
public:
    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override
    {
        if (beforeAnswer)
            beforeAnswer();
        return ScriptedUserInteraction::ask(request);
    }
    std::function<void()> beforeAnswer;
};

bool waitForPeers(MvPeer& link, int count)
{
    return QTest::qWaitFor([&] { return link.server().peers().size() == count; }, 10000);
}

const QString ownPath = QFileInfo(QStringLiteral(FENU_PEER_PROGRAM)).canonicalFilePath();

} // namespace

class DependentProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ModeFixture::cleanUp(); }

    // Only the program's own connections: no question.
    void ownConnectionsOnly()
    {
        ModeFixture::startWith({});
        MessageWindow window;
        MvPeer link;
        link.bound();
        const auto tool = link.connect(QStringLiteral("tool"));
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_checkDependentPrograms(), 0);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(log.count(QStringLiteral("Eigene Instanz")), 2);
    }

    // Two connections of one process are one program; cancel answers the
    // number of programs listed.
    void oneEntryPerProcess()
    {
        ModeFixture::startWith({});
        MessageWindow window;
        MvPeer link;
        ForkedPeer forked(link.server().socketPath(), 2, false);
        ToolPeer tool;
        QVERIFY(waitForPeers(link, 3));
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_checkDependentPrograms(), 2);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QCOMPARE(script.last().text.count(QStringLiteral("<li>")), 2);
        QVERIFY(script.last().text.contains(ownPath.toHtmlEscaped()));
        QCOMPARE(log.count(QStringLiteral("Fremde Instanz")), 2);
        QCOMPARE(log.count(QStringLiteral("ProcessId = 0x")), 3);
        QVERIFY(log.contains(QStringLiteral("ProcessId = 0x%1 ThreadId = 0x00000000")
                                 .arg(quint32(forked.pid()), 8, 16, QLatin1Char('0'))));
    }

    // The client-management program counts only outside its mode.
    void clientManagementProgram_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::newRow("client-management mode") << true;
        QTest::newRow("without it") << false;
    }

    void clientManagementProgram()
    {
        QFETCH(bool, clientManagement);
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        MessageWindow window;
        MvPeer link;
        ForkedPeer mv(link.server().socketPath(), 1, true);
        QVERIFY(QTest::qWaitFor([] { return vn_mvIsBound(); }, 10000));
        QCOMPARE(qint64(vn_mvGetProcessId()), mv.pid());
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_checkDependentPrograms(), clientManagement ? 0 : 1);
        QCOMPARE(log.contains(QStringLiteral("Instanz der MV")), clientManagement);
    }

    // OK looks again: a program ended meanwhile no longer counts.
    void okLooksAgain()
    {
        ModeFixture::startWith({});
        MessageWindow window;
        MvPeer link;
        ToolPeer first;
        ToolPeer second;
        QVERIFY(waitForPeers(link, 2));
        SteppedInteraction script;
        script.answerChoice(DialogButton::Ok).answerChoice(DialogButton::Ok);
        script.beforeAnswer = [&] {
            if (script.transcript().isEmpty()) {
                first.end();
                QVERIFY(waitForPeers(link, 1));
            } else {
                second.end();
                QVERIFY(waitForPeers(link, 0));
            }
        };
        QCOMPARE(vn_checkDependentPrograms(), 0);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().first().text.count(QStringLiteral("<li>")), 2);
        QCOMPARE(script.last().text.count(QStringLiteral("<li>")), 1);
    }
};

FENU_TEST_MAIN(DependentProgramsTest)
#include "tst_dependentprograms.moc"
