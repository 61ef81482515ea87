// The link to the client-management program over the peer link: who may
// bind it, which messages count from whom, the paths it takes as texts, and
// how it ends.
#include "fenutest.h"
#include "forkedpeer.h"
#include "messagefixture.h"
#include "mvpeer.h"

#include "base/log/vnlog.h"
#include "peerlink/peerlinkserver.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FenuTest::MvPeer;
using KvoPlatformApi::PeerLink::PeerLinkClient;
using KvoPlatformApi::PeerLink::Reply;
using MessageFixture::MessageWindow;

namespace {

quint32 ownPid()
{
    return quint32(QCoreApplication::applicationPid());
}

// What the link holds, as one list to compare.
QVariantList linkState()
{
    return {vn_mvGetWindow(), vn_mvGetMandantNr(), vn_mvGetFallNr(), vn_mvGetStatus()};
}

QString fileOfLength(const QTemporaryDir& dir, int bytes)
{
    const QString path = dir.path() + QLatin1Char('/') + QString(bytes - dir.path().size() - 1, QLatin1Char('f'));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

} // namespace

class MvLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith({QStringLiteral("-mv=1")}); }
    void cleanup() { ModeFixture::cleanUp(); }

    // Columns: the sender (the bound peer, another peer of role "mv", the
    // program itself), code, value; the result, the state after it
    // (window, client, case, status) and the reply value (-1: none).
    void codes_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<uint>("code");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVariantList>("state");
        QTest::addColumn<qint64>("reply");
        const QVariantList none{0u, 0u, 0u, 0};
        // clang-format off
        QTest::newRow("window") << "bound" << 101u << 7u << 1 << QVariantList{7u, 0u, 0u, 0} << -1ll;
        QTest::newRow("client") << "bound" << 105u << 42u << 1 << QVariantList{0u, 42u, 0u, 0} << -1ll;
        QTest::newRow("status") << "bound" << 106u << 0x10u << 1 << QVariantList{0u, 0u, 0u, 0x10} << -1ll;
        QTest::newRow("case") << "bound" << 107u << 3u << 1 << QVariantList{0u, 0u, 3u, 0} << -1ll;
        QTest::newRow("status asked") << "bound" << 200u << 0u << 1 << none << 0x2ll;
        QTest::newRow("modal dialog asked") << "bound" << 201u << 0u << 1 << none << 0ll;
        QTest::newRow("code 99") << "bound" << 99u << 1u << 0 << none << -1ll;
        QTest::newRow("code 108") << "bound" << 108u << 1u << 0 << none << -1ll;
        QTest::newRow("code 202") << "bound" << 202u << 1u << 0 << none << -1ll;
        QTest::newRow("window, other peer") << "other" << 101u << 7u << 0 << none << -1ll;
        QTest::newRow("client, other peer") << "other" << 105u << 42u << 0 << none << -1ll;
        QTest::newRow("status asked, other peer") << "other" << 200u << 0u << 0 << none << -1ll;
        QTest::newRow("unbind, other peer") << "other" << 100u << 0u << 1 << none << -1ll;
        QTest::newRow("client, program") << "local" << 105u << 42u << 0 << none << -1ll;
        // clang-format on
    }

    void codes()
    {
        QFETCH(QString, sender);
        QFETCH(uint, code);
        QFETCH(uint, value);
        QFETCH(int, result);
        QFETCH(QVariantList, state);
        QFETCH(qint64, reply);
        MessageWindow window;
        MvPeer link;
        link.bound();
        vn_mvSetStatusBits(MV_STATUS_SAVED);
        const std::unique_ptr<PeerLinkClient> other = link.connect(QStringLiteral("mv"));
        KvoPlatformApi::LogCapture log;
        if (sender == QLatin1String("local")) {
            QCOMPARE(vn_mvOnMessage(code, value), result);
        } else {
            const std::optional<Reply> answer = MvPeer::send(sender == "bound" ? link.bound() : *other, code, value);
            QVERIFY(answer);
            QCOMPARE(int(answer->result), result);
            QCOMPARE(answer->value ? qint64(*answer->value) : -1ll, reply);
        }
        if (code != MV_STATUS)
            state[3] = state.at(3).toInt() | int(MV_STATUS_SAVED);
        QCOMPARE(linkState(), state);
        QVERIFY(vn_mvIsBound());
        QCOMPARE(log.contains(QStringLiteral("ASSERT mandverw/mvmsg")), code < 100 || code > 201 || (code > 107 && code < 200));
        if (sender != QLatin1String("bound"))
            QVERIFY(log.contains(QStringLiteral("abgewiesen")));
    }

    // Code 100 binds only a peer of role "mv" that sends its own process id;
    // a second one keeps the first; 0 from the program unbinds, and so does
    // the bound peer's leaving.
    void binding()
    {
        MessageWindow window;
        MvPeer link;
        const std::unique_ptr<PeerLinkClient> tool = link.connect(QStringLiteral("tool"));
        const std::unique_ptr<PeerLinkClient> unnamed = link.connect(QString());
        std::unique_ptr<PeerLinkClient> first = link.connect(QStringLiteral("mv"));
        const std::unique_ptr<PeerLinkClient> second = link.connect(QStringLiteral("mv"));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(MvPeer::send(*tool, 100, ownPid())->result, 1u);
        QCOMPARE(MvPeer::send(*unnamed, 100, ownPid())->result, 1u);
        QCOMPARE(MvPeer::send(*first, 100, ownPid() + 1)->result, 1u);
        QVERIFY(!vn_mvIsBound());
        QCOMPARE(vn_mvGetProcessId(), 0u);
        QVERIFY(log.contains(QStringLiteral("ThreadId")));

        QCOMPARE(MvPeer::send(*first, 100, ownPid())->result, 1u);
        QCOMPARE(MvPeer::send(*second, 100, ownPid())->result, 1u);
        QCOMPARE(vn_mvGetProcessId(), ownPid());
        QCOMPARE(MvPeer::send(*second, 105, 9)->result, 0u);
        QCOMPARE(MvPeer::send(*first, 105, 9)->result, 1u);

        QCOMPARE(vn_mvOnMessage(100, 0), 1);
        QVERIFY(!vn_mvIsBound());
        QCOMPARE(MvPeer::send(*first, 105, 10)->result, 0u);
        QCOMPARE(vn_mvGetMandantNr(), 9u);

        QCOMPARE(MvPeer::send(*first, 100, ownPid())->result, 1u);
        QVERIFY(vn_mvIsBound());
        log.clear();
        first.reset();
        QTRY_VERIFY(!vn_mvIsBound());
        QVERIFY(log.contains(QStringLiteral("Verbindung geschlossen")));
        QCOMPARE(MvPeer::send(*second, 100, ownPid())->result, 1u);
        QVERIFY(vn_mvIsBound());
    }

    // The bound client management's 0 ends its session: the link unbinds and
    // the program ends as "Beenden" ends, through the case gate; the
    // program's own 0 only unbinds.
    void clientManagementEndsTheSession()
    {
        MessageWindow window;
        MvPeer link;
        link.bound();
        QCOMPARE(vn_mvOnMessage(100, 0), 1);
        QVERIFY(window.postedCommands().isEmpty());
        QCOMPARE(MvPeer::send(link.bound(), 100, ownPid())->result, 1u);
        QVERIFY(vn_mvIsBound());
        QCOMPARE(MvPeer::send(link.bound(), 100, 0)->result, 1u);
        QVERIFY(!vn_mvIsBound());
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::Quit});
    }

    // A flood of peers with a role never closes the bound connection, and
    // no other process takes the link while the bound one runs.
    void floodKeepsTheBoundPeer()
    {
        MessageWindow window;
        MvPeer link;
        ForkedPeer mv(link.server().socketPath(), 1, true);
        QVERIFY(QTest::qWaitFor([] { return vn_mvIsBound(); }, 10000));
        std::vector<std::unique_ptr<PeerLinkClient>> flood;
        for (int i = 0; i < 120; ++i)
            flood.push_back(link.connect(QStringLiteral("mv")));
        QCOMPARE(link.server().peers().size(), KvoPlatformApi::PeerLink::PeerLinkServer::kMaxConnections);
        QVERIFY(vn_mvIsBound());
        QCOMPARE(qint64(vn_mvGetProcessId()), mv.pid());
        QTemporaryDir dir;
        QCOMPARE(MvPeer::send(*flood.back(), 100, ownPid())->result, 1u);
        QCOMPARE(MvPeer::send(*flood.back(), 103, 0, dir.filePath(QStringLiteral("fremd.tolm2017")))->result, 0u);
        QCOMPARE(qint64(vn_mvGetProcessId()), mv.pid());
        QVERIFY(vn_mvGetCaseFilePath().isEmpty());

        mv.end();
        QTRY_VERIFY(!vn_mvIsBound());
        QCOMPARE(MvPeer::send(*flood.back(), 100, ownPid())->result, 1u);
        QCOMPARE(vn_mvGetProcessId(), ownPid());
    }

    // A bound peer whose connection closed while its process runs keeps its
    // claim: another process binds only after the program's end notice (or
    // that process's end, above); the same process may bind again.
    void closedConnectionKeepsTheClaim_data()
    {
        QTest::addColumn<bool>("endNotice");
        QTest::newRow("while it runs") << false;
        QTest::newRow("after the end notice") << true;
    }

    void closedConnectionKeepsTheClaim()
    {
        QFETCH(bool, endNotice);
        MessageWindow window;
        MvPeer link;
        std::unique_ptr<PeerLinkClient> first = link.connect(QStringLiteral("mv"));
        QCOMPARE(MvPeer::send(*first, 100, ownPid())->result, 1u);
        first.reset();
        QTRY_VERIFY(!vn_mvIsBound());
        if (endNotice)
            vn_mvSendProgramEnd();
        KvoPlatformApi::LogCapture log;
        ForkedPeer other(link.server().socketPath(), 1, true);
        if (endNotice) {
            QVERIFY(QTest::qWaitFor([] { return vn_mvIsBound(); }, 10000));
            QCOMPARE(qint64(vn_mvGetProcessId()), other.pid());
            return;
        }
        QTRY_VERIFY(log.contains(QStringLiteral("läuft noch")));
        QVERIFY(!vn_mvIsBound());
        const std::unique_ptr<PeerLinkClient> again = link.connect(QStringLiteral("mv"));
        QCOMPARE(MvPeer::send(*again, 100, ownPid())->result, 1u);
        QCOMPARE(vn_mvGetProcessId(), ownPid());
    }

    // Columns: code, the path's kind; the result. A refused path leaves the
    // one before.
    void paths_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        for (const uint code : {102u, 103u, 104u}) {
            const QByteArray c = QByteArray::number(code);
            QTest::newRow(c + " 259 bytes") << code << "259" << 1;
            QTest::newRow(c + " 260 bytes") << code << "260" << 0;
            QTest::newRow(c + " relative") << code << "relative" << 0;
            QTest::newRow(c + " control character") << code << "control" << 0;
            QTest::newRow(c + " no text") << code << "none" << 0;
            QTest::newRow(c + " not there") << code << "missing" << (code == 103 ? 1 : 0);
            QTest::newRow(c + " a folder") << code << "folder" << (code == 103 ? 1 : 0);
        }
    }

    void paths()
    {
        QFETCH(uint, code);
        QFETCH(QString, kind);
        QFETCH(int, result);
        MessageWindow window;
        MvPeer link;
        QTemporaryDir dir;
        const QString before = dir.filePath(QStringLiteral("vorher.tolm2017"));
        QFile(before).open(QIODevice::WriteOnly);
        QCOMPARE(link.send(code, 0, before), 1);
        std::optional<QString> text;
        if (kind == QLatin1String("259") || kind == QLatin1String("260"))
            text = fileOfLength(dir, kind.toInt());
        else if (kind == QLatin1String("relative"))
            text = QStringLiteral("fall.tolm2017");
        else if (kind == QLatin1String("control"))
            text = dir.filePath(QStringLiteral("fall\n.tolm2017"));
        else if (kind == QLatin1String("missing"))
            text = dir.filePath(QStringLiteral("neu.tolm2017"));
        else if (kind == QLatin1String("folder"))
            text = dir.path();
        QCOMPARE(link.send(code, 0, text), result);
        const QString path = code == 102 ? vn_mvGetOpenFilePath()
                             : code == 103 ? vn_mvGetCaseFilePath()
                                           : vn_mvGetMandantDbPath();
        QCOMPARE(path, result == 1 ? *text : before);
    }

    // The case year: the last four characters of a case path longer than
    // eight characters; a shorter one keeps the year seen before.
    void caseYear()
    {
        MessageWindow window;
        MvPeer link;
        QCOMPARE(vn_mvGetFallJahr(), 0);
        QCOMPARE(link.send(103, 0, QStringLiteral("/1234567")), 1);
        QCOMPARE(vn_mvGetFallJahr(), 0);
        QCOMPARE(link.send(103, 0, QStringLiteral("/m/fall.tolm2018")), 1);
        QCOMPARE(vn_mvGetFallJahr(), 2018);
        QCOMPARE(link.send(103, 0, QStringLiteral("/1234567")), 1);
        QCOMPARE(vn_mvGetFallJahr(), 2018);
        QCOMPARE(link.send(103, 0, QStringLiteral("/m/fall.tolm")), 1);
        QCOMPARE(vn_mvGetFallJahr(), 0);
    }

    // The notices go to the bound peer only; without one nothing is sent.
    void notices()
    {
        MessageWindow window;
        MvPeer link;
        vn_mvSignalWaitEvent();
        const std::unique_ptr<PeerLinkClient> other = link.connect(QStringLiteral("mv"));
        link.bound();
        vn_mvSignalWaitEvent();
        vn_mvSendProgramEnd();
        const auto wait = link.bound().waitForNotification(5000);
        QVERIFY(wait);
        QCOMPARE(wait->message, QStringLiteral("mv_waitfor_fenu"));
        const auto end = link.bound().waitForNotification(5000);
        QVERIFY(end);
        QCOMPARE(QList<quint32>({end->w, end->l}), QList<quint32>({2018, 1}));
        QCOMPARE(end->message, QStringLiteral("WM_COMMAND"));
        QVERIFY(!other->waitForNotification(200));
    }
};

FENU_TEST_MAIN(MvLinkTest)
#include "tst_mvlink.moc"
