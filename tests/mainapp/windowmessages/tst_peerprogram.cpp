// The window messages from other programs: the stand-in peer fenu-peer
// asks the window over the peer link, and a second start of the program
// brings the first one forward.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "messagefixture.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/vnpeerdelivery.h"
#include "gui/widgets/backgroundread.h"
#include "mainapp/fenuapp.h"
#include "peerlink/peerlinkserver.h"
#include "widgets/dialog/dialogbutton.h"
#include "peerlink/peersocketfolder.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>

using KvoPlatformApi::PeerLink::PeerLinkServer;
using KvoPlatformApi::PeerLink::PeerSocketFolder;
using MessageFixture::MessageWindow;

namespace {

class TestApplication : public vnFenuApplication
{
public:
    using vnFenuApplication::vnFenuApplication;
};

struct Run
{
    int exitCode = -1;
    QJsonObject reply;
    QString errors;
};

// Runs a program to its end while this process's event loop answers it.
Run runProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    process.start(program, arguments);
    if (!finished.wait(20000))
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.reply = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

Run runPeer(const QStringList& arguments)
{
    return runProgram(QStringLiteral(FENU_PEER_PROGRAM), arguments);
}

QString logText()
{
    QFile log(KvoPlatformApi::Directories::logFile());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void setFolderMode(QFileDevice::Permissions permissions)
{
    QDir().mkpath(PeerSocketFolder::folderPath());
    QFile::setPermissions(PeerSocketFolder::folderPath(), permissions);
}

const QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

class PeerProgramTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PeerLinkServer> m_server;

    // The link as the program serves it, to the window of the test.
    void serve()
    {
        QString reason;
        QVERIFY2(PeerSocketFolder::prepare(&reason), qPrintable(reason));
        m_server = std::make_unique<PeerLinkServer>();
        m_server->setHandler(&vn_deliverPeerRequest);
        QVERIFY(m_server->listen(PeerSocketFolder::socketPath()));
    }

private slots:
    void cleanup()
    {
        m_server.reset();
        ModeFixture::cleanUp();
        setFolderMode(ownerOnly);
    }

    // Columns: the peer's arguments, client-management mode, a modal dialog
    // open; the exit status, the reply's result and value (-1: none, -2: the
    // window id) and a text of the program log.
    void peerAsks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("logged");
        const QString longText(5000, QLatin1Char('x'));
        const QString windowId = "WM_VN_GET_OTHER_INSTANCE_HWND18";
        const QString connectorMode = "WM_VN_ISPLHCONNECTORMVMODE_MESSAGE";
        const QString mvMessage = "WM_VN_MV_MESSAGE";
        const QString raw = "--raw";
        // clang-format off
        QTest::newRow("window id") << QStringList{windowId} << false << false << 0 << 1 << -2 << "";
        QTest::newRow("window id while modal") << QStringList{windowId} << false << true << 0 << 1 << 0 << "";
        QTest::newRow("connector mode, none") << QStringList{connectorMode} << false << false << 0 << 1 << 0 << "";
        QTest::newRow("connector mode, client management") << QStringList{connectorMode} << true << false
                                                           << 0 << 1 << 1 << "";
        QTest::newRow("client-management message") << QStringList{"--role", "mv", mvMessage, "100", "0"} << true
                                                   << false << 0 << 1 << -1 << "";
        QTest::newRow("unknown name") << QStringList{"WM_CLOSE"} << false << false << 0 << 0 << -1
                                      << "unbekannte Nachricht \"WM_CLOSE\"";
        QTest::newRow("native number") << QStringList{raw, R"({"id":9,"message":16})"} << false << false
                                       << 0 << 0 << -1 << "Nachricht als Zahl 16";
        QTest::newRow("bad JSON") << QStringList{raw, "{bad"} << false << false << 2 << -1 << -1 << "kein JSON";
        QTest::newRow("oversized frame") << QStringList{raw, "x", "--raw-length", "70000"} << false << false
                                         << 2 << -1 << -1 << "Rahmen von 70000 Bytes";
        QTest::newRow("overlong text") << QStringList{"--text", longText, mvMessage} << false << false
                                       << 2 << -1 << -1 << "länger als 4096 Bytes";
        QTest::newRow("word out of range") << QStringList{raw, R"({"id":1,"message":"WM_VN_MV_MESSAGE","l":-5})"}
                                           << false << false << 2 << -1 << -1 << "\"l\" ist keine Zahl";
        QTest::newRow("bad arguments") << QStringList{mvMessage, "zwei"} << false << false << 2 << -1 << -1 << "";
        // clang-format on
    }

    void peerAsks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, clientManagement);
        QFETCH(bool, modal);
        QFETCH(int, exitCode);
        QFETCH(int, result);
        QFETCH(int, value);
        QFETCH(QString, logged);
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        MessageWindow window;
        window.show();
        serve();
        QDialog dialog;
        if (modal) {
            dialog.setModal(true);
            dialog.show();
        }
        KvoPlatformApi::LogCapture log;
        const Run run = runPeer(arguments);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.errors));
        QCOMPARE(run.reply.isEmpty(), result < 0);
        if (result >= 0)
            QCOMPARE(run.reply.value(QStringLiteral("result")).toInt(), result);
        QCOMPARE(run.reply.contains(QStringLiteral("value")), value != -1);
        if (value == -2)
            QCOMPARE(run.reply.value(QStringLiteral("value")).toDouble(), double(window.winId()));
        else if (value >= 0)
            QCOMPARE(run.reply.value(QStringLiteral("value")).toInt(), value);
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
        QVERIFY(m_server->isListening());
    }

    // A second start's message brings the window forward and opens the case
    // it names, a path checked as every peer's; while the program runs for
    // the client management it only tells the user.
    void foregroundMessage_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<QString>("named"); // "case": a case file; "": none; else the text sent
        QTest::addColumn<QString>("told");  // the beginning of the message shown; empty: none
        QTest::newRow("alone") << false << "" << "";
        QTest::newRow("client management") << true << "" << "Bitte beenden Sie zuerst";
        QTest::newRow("a case") << false << "case" << "";
        QTest::newRow("a case, client management") << true << "case" << "Bitte beenden Sie zuerst";
        QTest::newRow("a missing file") << false << "/fehlt/nirgends.tolm2017"
                                        << "Die Datei „/fehlt/nirgends.tolm2017“ kann nicht geöffnet werden";
        QTest::newRow("a relative path") << false << "fall.tolm2017"
                                         << "Die Datei „fall.tolm2017“ kann nicht geöffnet werden";
    }

    void foregroundMessage()
    {
        QFETCH(bool, clientManagement);
        QFETCH(QString, named);
        QFETCH(QString, told);
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        QTemporaryDir folder;
        const QString casePath = folder.filePath(QStringLiteral("zweiter Start.tolm2017"));
        CaseFileFixture::writeCase(casePath);
        MessageWindow window;
        window.showMinimized();
        serve();
        KvoServices::ScriptedUserInteraction script;
        QStringList arguments{QStringLiteral("--role"), QStringLiteral("instance")};
        if (!named.isEmpty())
            arguments << QStringLiteral("--text") << (named == QLatin1String("case") ? casePath : named);
        const Run run = runPeer(arguments << QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(window.isMinimized(), clientManagement);
        QCoreApplication::processEvents();
        // The case goes to the mode selection (whose command this window
        // records); it becomes the last case only once opened.
        if (named == QLatin1String("case") && !clientManagement)
            QTRY_COMPARE(CaseHandOver::file(), casePath);
        else
            QVERIFY(CaseHandOver::file() != casePath);
        QCOMPARE(script.transcript().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(script.last().text.startsWith(told), qPrintable(script.last().text));
    }

    // A second start while a work runs (before its progress window shows,
    // or after) opens its case only once the work is done: the case under
    // the work stays until then, and nothing is refused. A changed case
    // kept at its save question stays, and the user is told that the
    // second start's file was not opened.
    void secondStartWaitsForTheRunningWork_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("the open case replaced") << false;
        QTest::newRow("the open case kept") << true;
    }
    void secondStartWaitsForTheRunningWork()
    {
        QFETCH(bool, kept);
        ModeFixture::startWith({});
        QTemporaryDir folder;
        const QString casePath = folder.filePath(QStringLiteral("zweiter Start.tolm2017"));
        CaseFileFixture::writeCase(casePath);
        MessageWindow window;
        window.showMinimized();
        serve();
        KvoServices::ScriptedUserInteraction script;
        if (kept) {
            window.setCaseOpen(true);
            ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(QStringLiteral("Offen")));
            script.answerChoice(KVO::DialogButton::Cancel);
        }
        QProcess second;
        std::atomic<bool> workMayEnd{false};
        QString handedOverDuringWork;
        connect(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &window, [&] {
            // Posted after the second start's request was handled, so after
            // the open it asked for.
            QTimer::singleShot(0, &window, [&] {
                handedOverDuringWork = CaseHandOver::file();
                workMayEnd = true;
            });
        });
        second.start(QStringLiteral(FENU_PEER_PROGRAM),
                     {QStringLiteral("--role"), QStringLiteral("instance"), QStringLiteral("--text"), casePath,
                      QStringLiteral("WM_VN_SETFORGROUNDWINDOW18")});
        runInBackground(&window, QStringLiteral("Fall öffnen"), QStringLiteral("Der Fall wird gelesen …"),
                        [&workMayEnd] {
                            while (!workMayEnd)
                                QThread::msleep(5);
                        });
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(handedOverDuringWork != casePath);
        if (!kept) {
            QTRY_COMPARE(CaseHandOver::file(), casePath);
            QCOMPARE(script.transcript().size(), 0);
            return;
        }
        QTRY_COMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().first().title, QStringLiteral("Änderungen speichern"));
        QCOMPARE(script.last().text,
                 QStringLiteral("Die Datei „%1“ wurde nicht geöffnet; der geöffnete Fall bleibt.").arg(casePath));
        QCOMPARE(ModeFixture::activeCase()->getValue(CaseFileFixture::kLastName), DatenTyp("Offen"));
    }

    // A peer of a role is listed with its process and program and gets the
    // notices of its role.
    void notices()
    {
        ModeFixture::startWith({});
        MessageWindow window;
        serve();
        QProcess peer;
        QSignalSpy finished(&peer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        peer.start(QStringLiteral(FENU_PEER_PROGRAM), {"--role", "mv", "--listen", "--timeout", "20000"});
        QTRY_COMPARE(m_server->peers().size(), 1);
        QTRY_COMPARE(m_server->peers().first().role, QStringLiteral("mv"));
        QCOMPARE(m_server->peers().first().pid, peer.processId());
        QCOMPARE(m_server->peers().first().executable,
                 QFileInfo(QStringLiteral(FENU_PEER_PROGRAM)).canonicalFilePath());
        KvoPlatformApi::PeerLink::Notification notice;
        notice.message = QStringLiteral("WM_COMMAND");
        notice.w = 2018;
        notice.l = 1;
        QCOMPARE(m_server->notify(QStringLiteral("mv"), notice), 1);
        QVERIFY(finished.wait(20000));
        QCOMPARE(peer.exitCode(), 0);
        const QJsonObject printed = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
        QCOMPARE(printed.value(QStringLiteral("notify")).toString(), QStringLiteral("WM_COMMAND"));
        QCOMPARE(printed.value(QStringLiteral("w")).toInt(), 2018);
    }

    void noProgramRunning()
    {
        QTemporaryDir elsewhere;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FENU_HOME"), elsewhere.path());
        QCOMPARE(runProgram(QStringLiteral(FENU_PEER_PROGRAM), {"WM_VN_GET_OTHER_INSTANCE_HWND18"}, environment)
                     .exitCode,
                 1);
    }

    // A socket folder open to others: the link stays off, the program runs.
    void openFolderLeavesTheLinkOff()
    {
        ModeFixture::startWith({});
        setFolderMode(ownerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
        bool served = true;
        QTimer::singleShot(0, this, [&] {
            served = vnCommonApplication::peerLink() != nullptr;
            vnCommonApplication::commonMainWidget()->close();
        });
        KvoPlatformApi::LogCapture log;
        QCOMPARE(static_cast<TestApplication*>(qApp)->main(), 0);
        QVERIFY(!served);
        QVERIFY(log.contains(QStringLiteral("Peer-Verbindung aus")));
        QVERIFY(!QFileInfo::exists(PeerSocketFolder::socketPath()));
    }

    // The program runs; a second start finds it, brings its window forward
    // and ends at once with status 0. The program removes its socket at the
    // end.
    void secondStart()
    {
        ModeFixture::startWith({});
        // The main window itself shows, not a start centre in its place.
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::UseStartcenter, OptionSection::Private);
        Run second;
        bool restored = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* window = vnCommonApplication::commonMainWidget();
            window->showMinimized();
            second = runProgram(QStringLiteral(FENU_PROGRAM), {});
            restored = !window->isMinimized() && window->isVisible();
            window->close();
        });
        QCOMPARE(static_cast<TestApplication*>(qApp)->main(), 0);
        QCOMPARE(second.exitCode, 0);
        QVERIFY(restored);
        QVERIFY(logText().contains(QStringLiteral("Laufendes Programm gefunden, WM_VN_SETFORGROUNDWINDOW18")));
        QVERIFY(!QFileInfo::exists(PeerSocketFolder::socketPath()));
    }
};

int main(int argc, char** argv)
{
    FenuTest::prepareEnvironment();
    static std::vector<char*> programArgs{argv[0], nullptr};
    static int programArgc = 1;
    TestApplication app(programArgc, programArgs.data());
    qRegisterMetaType<QProcess::ExitStatus>();
    PeerProgramTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_peerprogram.moc"
