// The peer link: its frames, the socket folder, the path check, the server
// with its peers and roles, and the claim of the user's running instance.
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "peerlink/peerframe.h"
#include "peerlink/peerinstance.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peerpath.h"
#include "peerlink/peersocketfolder.h"
#include "peerlink/windowmessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace KvoPlatformApi::PeerLink;

namespace {

const int waitMs = 5000;

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

QByteArray frameOf(const QByteArray& body)
{
    QByteArray frame(kLengthBytes, '\0');
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

// A socket folder of its own for each test.
class Folder
{
public:
    Folder() : m_path(m_dir.filePath(QStringLiteral("run"))) {}
    QString path() const { return m_path; }
    QString socket() const { return PeerSocketFolder::socketPathIn(m_path); }
    bool prepare()
    {
        QString reason;
        return PeerSocketFolder::prepareFolder(m_path, &reason);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A server in its own folder that answers with the request's words.
class EchoServer
{
public:
    EchoServer()
    {
        server.setHandler([this](const Request& request) {
            requests.append(request);
            Reply reply;
            reply.result = 1;
            reply.value = request.w + request.l;
            return reply;
        });
        QVERIFY(folder.prepare());
        QVERIFY(server.listen(folder.socket()));
    }

    Folder folder;
    PeerLinkServer server;
    QList<Request> requests;
};

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// Leaves a socket file behind that no server listens on (a crashed program's).
void makeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

void connectTo(int fd, const QString& path)
{
    const sockaddr_un address = addressOf(path);
    QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
}

} // namespace

class PeerLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void requestFrames_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("verdict");
        const int ok = int(FrameVerdict::Accepted);
        const int refused = int(FrameVerdict::Refused);
        const int malformed = int(FrameVerdict::Malformed);
        const QByteArray longText = "\"" + QByteArray(kMaxTextBytes + 1, 'x') + "\"";
        const QByteArray fullText = "\"" + QByteArray(kMaxTextBytes / 2, '\xc3') .replace("\xc3", "\xc3\xa4") + "\"";
        QTest::newRow("message") << QByteArray(R"({"id":1,"message":"WM_VN_MV_MESSAGE","w":102,"l":7})") << ok;
        QTest::newRow("words default to 0") << QByteArray(R"({"id":4294967295,"message":"X"})") << ok;
        QTest::newRow("text of 4096 bytes") << QByteArray(R"({"id":1,"message":"X","text":)" + fullText + "}") << ok;
        QTest::newRow("role") << QByteArray(R"({"id":1,"role":"tool"})") << ok;
        QTest::newRow("native number") << QByteArray(R"({"id":1,"message":19})") << refused;
        QTest::newRow("text over 4096 bytes") << QByteArray(R"({"id":1,"message":"X","text":)" + longText + "}")
                                              << malformed;
        QTest::newRow("word above 32 bits") << QByteArray(R"({"id":1,"message":"X","l":4294967296})") << malformed;
        QTest::newRow("negative word") << QByteArray(R"({"id":1,"message":"X","w":-1})") << malformed;
        QTest::newRow("fraction") << QByteArray(R"({"id":1.5,"message":"X"})") << malformed;
        QTest::newRow("word as text") << QByteArray(R"({"id":1,"message":"X","w":"0x10"})") << malformed;
        QTest::newRow("no id") << QByteArray(R"({"message":"X"})") << malformed;
        QTest::newRow("message and role") << QByteArray(R"({"id":1,"message":"X","role":"tool"})") << malformed;
        QTest::newRow("role with words") << QByteArray(R"({"id":1,"role":"tool","w":1})") << malformed;
        QTest::newRow("empty name") << QByteArray(R"({"id":1,"message":""})") << malformed;
        QTest::newRow("address key") << QByteArray(R"({"id":1,"message":"X","address":1})") << malformed;
    }

    void requestFrames()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, verdict);
        const ParsedRequest parsed = parseRequest(QJsonDocument::fromJson(body).object());
        QCOMPARE(int(parsed.verdict), verdict);
        QCOMPARE(parsed.reason.isEmpty(), verdict == int(FrameVerdict::Accepted));
    }

    void frameReader()
    {
        // Bytes in pieces make whole frames, in order.
        FrameReader reader;
        const QByteArray bytes = encodeFrame(json(R"({"id":1})")) + encodeFrame(json(R"({"id":2})"));
        QJsonObject object;
        QString reason;
        QList<int> ids;
        for (const char byte : bytes) {
            reader.append(QByteArray(1, byte));
            if (reader.next(&object, &reason) == FrameReader::Status::Frame)
                ids.append(object.value(QStringLiteral("id")).toInt());
        }
        QCOMPARE(ids, (QList<int>{1, 2}));

        // An oversized length is refused before its bytes come.
        FrameReader oversized;
        QByteArray prefix(kLengthBytes, '\0');
        qToBigEndian(quint32(kMaxFrameBytes + 1), prefix.data());
        oversized.append(prefix);
        QCOMPARE(oversized.next(&object, &reason), FrameReader::Status::Error);
        QVERIFY(reason.contains(QString::number(kMaxFrameBytes + 1)));

        for (const QByteArray& body : {QByteArray("{bad"), QByteArray("[1,2]"), QByteArray()}) {
            FrameReader bad;
            bad.append(frameOf(body));
            QCOMPARE(bad.next(&object, &reason), FrameReader::Status::Error);
            bad.append(encodeFrame(json(R"({"id":1})")));
            QCOMPARE(bad.next(&object, &reason), FrameReader::Status::Error);
        }
    }

    void registeredMessages()
    {
        using KvoPlatformApi::WinApi::Gdi::registerWindowMessage;
        const std::uint32_t first = registerWindowMessage(QStringLiteral("WM_TEST_A"));
        const std::uint32_t second = registerWindowMessage(QStringLiteral("WM_TEST_B"));
        QVERIFY(first >= 0xC000 && first <= 0xFFFF);
        QVERIFY(second != first);
        QCOMPARE(registerWindowMessage(QStringLiteral("WM_TEST_A")), first);
        QCOMPARE(registerWindowMessage(QString()), 0u);
    }

    void socketFolder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("reason");
        QTest::newRow("made afresh") << "" << true << "";
        QTest::newRow("mode 0700") << "0700" << true << "";
        QTest::newRow("open to the group") << "0750" << false << "offen";
        QTest::newRow("open to all") << "0777" << false << "offen";
        QTest::newRow("a link to a folder") << "link" << false << "kein Ordner";
        QTest::newRow("a file") << "file" << false << "kein Ordner";
        QTest::newRow("another user's") << "owner" << false << "anderen Benutzer";
        QTest::newRow("socket path too long") << "long" << false << "länger";
    }

    void socketFolder()
    {
        QFETCH(QString, setup);
        QFETCH(bool, usable);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("run"));
        const QByteArray path = QFile::encodeName(folder);
        if (setup.startsWith(QLatin1Char('0'))) {
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chmod(path.constData(), mode_t(setup.toUInt(nullptr, 8))), 0);
        } else if (setup == QLatin1String("link")) {
            QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("real"))));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), folder));
        } else if (setup == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("owner")) {
            QVERIFY(QDir().mkdir(folder));
            if (::chown(path.constData(), ::geteuid() + 1, gid_t(-1)) != 0)
                QSKIP("only root can give a folder to another user");
        } else if (setup == QLatin1String("long")) {
            folder = dir.filePath(QString(100, QLatin1Char('r')));
        }
        QString why;
        QCOMPARE(PeerSocketFolder::prepareFolder(folder, &why), usable);
        QVERIFY2(why.contains(reason), qPrintable(why));
        if (usable) {
            struct stat info;
            QCOMPARE(::stat(path.constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 0777), 0700);
        }
    }

    void peerPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        const QString file = FenuTest::homeDir() + QStringLiteral("/fall $1.tolm2017");
        const QString link = FenuTest::homeDir() + QStringLiteral("/verweis.tolm2017");
        QTest::newRow("a file") << file << true;
        QTest::newRow("a link to a file") << link << true;
        QTest::newRow("relative") << QStringLiteral("fall.tolm2017") << false;
        QTest::newRow("control character") << file + QChar(0x07) << false;
        QTest::newRow("line break") << FenuTest::homeDir() + QStringLiteral("/a\nb") << false;
        QTest::newRow("a folder") << FenuTest::homeDir() << false;
        QTest::newRow("missing") << FenuTest::homeDir() + QStringLiteral("/fehlt.tolm2017") << false;
        QTest::newRow("too long") << QStringLiteral("/") + QString(kMaxPeerPathBytes, QLatin1Char('a')) << false;
    }

    void peerPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QFile file(FenuTest::homeDir() + QStringLiteral("/fall $1.tolm2017"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile::link(file.fileName(), FenuTest::homeDir() + QStringLiteral("/verweis.tolm2017"));
        QString reason;
        QCOMPARE(checkPeerPath(path, &reason), accepted);
        QCOMPARE(reason.isEmpty(), accepted);
    }

    // A request reaches the handler with its values; its answer and value
    // come back under the request's id. Names outside the six, and native
    // numbers, never reach it.
    void requestsAndRefusals()
    {
        EchoServer echo;
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        KvoPlatformApi::LogCapture log;

        std::optional<Reply> reply =
            client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 102, 7, QStringLiteral("/a $b"), waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->result, 1u);
        QCOMPARE(reply->value, std::optional<quint32>(109));
        QCOMPARE(echo.requests.size(), 1);
        QCOMPARE(echo.requests.first().text, std::optional<QString>(QStringLiteral("/a $b")));

        reply = client.request(QStringLiteral("WM_ACTIVATE"), 0, 0, std::nullopt, waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->result, 0u);
        QVERIFY(!reply->value);
        reply = client.sendRaw(frameOf(R"({"id":77,"message":19})"), waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->id, 77u);
        QCOMPARE(reply->result, 0u);
        QCOMPARE(echo.requests.size(), 1);
        QVERIFY(log.contains(QStringLiteral("unbekannte Nachricht \"WM_ACTIVATE\"")));
        QVERIFY(log.contains(QStringLiteral("Nachricht als Zahl 19")));
        QVERIFY(client.isConnected());
    }

    void malformedFrameClosesTheConnection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("logged");
        QByteArray oversized(kLengthBytes, '\0');
        qToBigEndian(quint32(kMaxFrameBytes + 1), oversized.data());
        QTest::newRow("bad JSON") << frameOf("{bad") << "kein JSON";
        QTest::newRow("oversized") << oversized << "Rahmen von 65537 Bytes";
        QTest::newRow("overlong text") << encodeFrame(Request{1, "WM_VN_MV_MESSAGE", {}, 0, 0,
                                                              QString(kMaxTextBytes + 1, QLatin1Char('x')), PeerInfo()}
                                                          .toJson())
                                       << "länger als 4096 Bytes";
        QTest::newRow("word out of range") << frameOf(R"({"id":1,"message":"WM_VN_MV_MESSAGE","w":1e10})")
                                           << "\"w\" ist keine Zahl";
    }

    void malformedFrameClosesTheConnection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logged);
        EchoServer echo;
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        QVERIFY(client.nameRole(QStringLiteral("tool"), waitMs));
        QCOMPARE(echo.server.peers().size(), 1);
        KvoPlatformApi::LogCapture log;
        QVERIFY(!client.sendRaw(bytes, waitMs));
        QVERIFY(!client.isConnected());
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
        QTRY_VERIFY(echo.server.peers().isEmpty());
        QVERIFY(echo.requests.isEmpty());
    }

    void anotherUsersPeerIsClosed()
    {
        EchoServer echo;
        echo.server.setAllowedUser(::geteuid() + 1);
        KvoPlatformApi::LogCapture log;
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        QVERIFY(!client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 0, 0, std::nullopt, waitMs));
        QVERIFY(log.contains(QStringLiteral("abgewiesen: Benutzer %1").arg(::geteuid())));
        QVERIFY(echo.requests.isEmpty());
        QVERIFY(echo.server.peers().isEmpty());
    }

    // Peers are listed with role, process and program; a notice reaches the
    // peers of its role only. Unknown roles are refused.
    void rolesAndNotices()
    {
        EchoServer echo;
        PeerLinkClient mv;
        PeerLinkClient tool;
        QVERIFY(mv.connectToServer(echo.folder.socket(), waitMs));
        QVERIFY(tool.connectToServer(echo.folder.socket(), waitMs));
        QCOMPARE(mv.nameRole(QStringLiteral("mv"), waitMs)->result, 1u);
        QCOMPARE(tool.nameRole(QStringLiteral("tool"), waitMs)->result, 1u);
        QCOMPARE(tool.nameRole(QStringLiteral("admin"), waitMs)->result, 0u);

        const QList<PeerInfo> peers = echo.server.peers();
        QCOMPARE(peers.size(), 2);
        QStringList roles;
        for (const PeerInfo& peer : peers) {
            roles << peer.role;
            QCOMPARE(peer.pid, QCoreApplication::applicationPid());
            QCOMPARE(peer.executable, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        }
        roles.sort();
        QCOMPARE(roles, (QStringList{"mv", "tool"}));

        Notification notice;
        notice.message = QStringLiteral("WM_COMMAND");
        notice.w = 2018;
        notice.l = 1;
        QCOMPARE(echo.server.notify(QStringLiteral("mv"), notice), 1);
        const std::optional<Notification> received = mv.waitForNotification(waitMs);
        QVERIFY(received);
        QCOMPARE(received->message, notice.message);
        QCOMPARE(received->w, 2018u);
        QCOMPARE(received->l, 1u);
        QVERIFY(!tool.waitForNotification(50));
        QCOMPARE(echo.server.notify(QStringLiteral("connector"), notice), 0);
    }

    // An answer that runs a nested event loop: frames arriving meanwhile wait
    // their turn, and a peer that leaves meanwhile gets no answer while the
    // server goes on serving.
    void answersRunOneAtATime()
    {
        Folder folder;
        QVERIFY(folder.prepare());
        PeerLinkServer server;
        int depth = 0;
        int deepest = 0;
        QLocalSocket* leaving = nullptr;
        server.setHandler([&](const Request& request) {
            deepest = qMax(deepest, ++depth);
            if (request.w == 1 && leaving)
                leaving->abort();
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
            --depth;
            Reply reply;
            reply.result = request.w;
            return reply;
        });
        QVERIFY(server.listen(folder.socket()));

        PeerLinkClient client;
        QVERIFY(client.connectToServer(folder.socket(), waitMs));
        Request second{2, QStringLiteral("WM_VN_MV_MESSAGE"), {}, 3, 0, {}, PeerInfo()};
        Request first{1, QStringLiteral("WM_VN_MV_MESSAGE"), {}, 2, 0, {}, PeerInfo()};
        const std::optional<Reply> reply =
            client.sendRaw(encodeFrame(first.toJson()) + encodeFrame(second.toJson()), waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->id, 1u);
        QCOMPARE(client.sendRaw(QByteArray(), waitMs)->id, 2u);
        QCOMPARE(deepest, 1);

        QLocalSocket socket;
        leaving = &socket;
        socket.connectToServer(folder.socket());
        QVERIFY(socket.waitForConnected(waitMs));
        QTRY_COMPARE(server.peers().size(), 2);
        socket.write(encodeFrame(Request{5, QStringLiteral("WM_VN_MV_MESSAGE"), {}, 1, 0, {}, PeerInfo()}.toJson()));
        socket.flush();
        QTRY_COMPARE(server.peers().size(), 1);
        QTRY_COMPARE(depth, 0);
        QCOMPARE(client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 4, 0, std::nullopt, waitMs)->result, 4u);
    }

    // A flood of idle connections: at most kMaxConnections stay, the one
    // idle longest making room for a new one, so a peer that asks is
    // answered during the flood and after it.
    void floodOfIdleConnectionsLeavesRoomForAPeer()
    {
        EchoServer echo;
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int i = 0; i < PeerLinkServer::kMaxConnections + 40; ++i) {
            flood.push_back(std::make_unique<QLocalSocket>());
            flood.back()->connectToServer(echo.folder.socket());
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(std::all_of(flood.cbegin(), flood.cend(), [](const auto& socket) {
            return socket->state() != QLocalSocket::ConnectingState;
        }));
        QTRY_COMPARE(echo.server.peers().size(), PeerLinkServer::kMaxConnections);
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        std::optional<Reply> reply = client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 1, 2, std::nullopt, waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->result, 1u);
        QCOMPARE(echo.server.peers().size(), PeerLinkServer::kMaxConnections);
        flood.clear();
        QTRY_COMPARE(echo.server.peers().size(), 1);
        reply = client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 3, 4, std::nullopt, waitMs);
        QVERIFY(reply);
        QCOMPARE(reply->value, std::optional<quint32>(7));
    }

    // A peer without a role that says nothing, and one that leaves a frame
    // unfinished, are closed after their time; a peer with a role may wait.
    void silentAndUnfinishedPeersAreClosed()
    {
        EchoServer echo;
        echo.server.setTimes(100, 100);
        KvoPlatformApi::LogCapture log;
        QLocalSocket silent;
        QLocalSocket unfinished;
        for (QLocalSocket* socket : {&silent, &unfinished}) {
            socket->connectToServer(echo.folder.socket());
            QVERIFY(socket->waitForConnected(waitMs));
        }
        unfinished.write(encodeFrame(json(R"({"id":1,"message":"WM_VN_MV_MESSAGE"})")).left(10));
        unfinished.flush();
        PeerLinkClient tool;
        QVERIFY(tool.connectToServer(echo.folder.socket(), waitMs));
        QVERIFY(tool.nameRole(QStringLiteral("tool"), waitMs));
        QTRY_COMPARE(silent.state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(unfinished.state(), QLocalSocket::UnconnectedState);
        QVERIFY(log.contains(QStringLiteral("keine Anfrage in 100 ms")));
        QVERIFY(log.contains(QStringLiteral("Rahmen nicht rechtzeitig vollständig")));
        QCOMPARE(echo.server.peers().size(), 1);
        QVERIFY(tool.request(QStringLiteral("WM_VN_MV_MESSAGE"), 0, 0, std::nullopt, waitMs));
    }

    // However much a peer sends that the log would note, it writes a few
    // lines and one that says the rest is left out.
    void aPeerCannotFloodTheLog()
    {
        EchoServer echo;
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        KvoPlatformApi::LogCapture log;
        for (int i = 0; i < 100; ++i)
            QCOMPARE(client.request(QStringLiteral("UNBEKANNT_%1").arg(i), 0, 0, std::nullopt, waitMs)->result, 0u);
        QCOMPARE(log.lines().size(), PeerLinkServer::kLogLinesPerConnection + 1);
        QVERIFY(log.contains(QStringLiteral("weitere Meldungen werden nicht protokolliert")));
    }

    // Answers that wait (a notice) while further peers ask: at most
    // kMaxNestedAnswers run one inside another, the next peer is answered 0
    // at once.
    void answersNestAtMostFewDeep()
    {
        EchoServer echo;
        std::vector<std::unique_ptr<PeerLinkClient>> peers;
        for (int i = 0; i <= PeerLinkServer::kMaxNestedAnswers; ++i) {
            peers.push_back(std::make_unique<PeerLinkClient>());
            QVERIFY(peers.back()->connectToServer(echo.folder.socket(), waitMs));
        }
        int depth = 0;
        int deepest = 0;
        QList<quint32> results;
        echo.server.setHandler([&](const Request&) {
            deepest = qMax(deepest, ++depth);
            if (depth < int(peers.size())) {
                const std::optional<Reply> inner = peers.at(size_t(depth))->request(
                    QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), 0, 0, std::nullopt, waitMs);
                results.append(inner ? inner->result : 99u);
            }
            --depth;
            Reply reply;
            reply.result = 1;
            return reply;
        });
        QCOMPARE(peers.front()->request(QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), 0, 0, std::nullopt, waitMs)->result,
                 1u);
        QCOMPARE(deepest, PeerLinkServer::kMaxNestedAnswers);
        QCOMPARE(results, (QList<quint32>{0, 1, 1, 1}));
    }

    // Should accepting fail (no descriptor left), Qt closes the socket; the
    // server opens it again, and peers reach it as before.
    void socketClosedByAFailedAcceptIsOpenedAgain()
    {
        EchoServer echo;
        {
            // The peers' descriptors are made first, then every other one
            // the limit allows: none is left for the server to accept with.
            std::vector<int> peers;
            for (int i = 0; i < 4; ++i)
                peers.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            std::vector<int> fillers;
            struct rlimit limit;
            QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            const auto restore = qScopeGuard([&] {
                for (const int fd : fillers)
                    ::close(fd);
                ::setrlimit(RLIMIT_NOFILE, &limit);
                for (const int peer : peers)
                    ::close(peer);
            });
            struct rlimit tight = limit;
            tight.rlim_cur = rlim_t(peers.back() + 1);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            for (int fd = ::dup(peers.back()); fd >= 0; fd = ::dup(peers.back()))
                fillers.push_back(fd);
            for (const int peer : peers)
                connectTo(peer, echo.folder.socket());
            QTRY_VERIFY(!echo.server.isListening());
        }

        // Checked often only now: while no descriptor is left, a quick check
        // could open the socket again before the test saw it closed.
        echo.server.setTimes(PeerLinkServer::kIdleMs, PeerLinkServer::kFrameMs, 50);
        KvoPlatformApi::LogCapture log;
        QTRY_VERIFY(echo.server.isListening());
        QVERIFY(log.contains(QStringLiteral("Peer-Verbindung unterbrochen")));
        PeerLinkClient client;
        QVERIFY(client.connectToServer(echo.folder.socket(), waitMs));
        QVERIFY(client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 1, 1, std::nullopt, waitMs));
    }

    // The first start serves; a second start finds it, sends it the message
    // and serves nothing itself. A stale socket is replaced, anything else
    // at the socket's place is left alone.
    void claimInstance()
    {
        Folder folder;
        PeerLinkServer first;
        QStringList received;
        first.setHandler([&](const Request& request) {
            received << request.message;
            Reply reply;
            reply.result = 1;
            return reply;
        });
        QCOMPARE(claimInstanceIn(folder.path(), first, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Serving);
        PeerLinkServer second;
        QCOMPARE(claimInstanceIn(folder.path(), second, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Forwarded);
        QCOMPARE(received, QStringList{"WM_VN_SETFORGROUNDWINDOW18"});
        QVERIFY(!second.isListening());
        QTRY_VERIFY(first.peers().isEmpty());

        first.close();
        QVERIFY(!QFileInfo::exists(folder.socket()));
        makeStaleSocket(folder.socket());
        QCOMPARE(claimInstanceIn(folder.path(), second, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Serving);
        second.close();

        QFile blocker(folder.socket());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("Daten");
        blocker.close();
        KvoPlatformApi::LogCapture log;
        QCOMPARE(claimInstanceIn(folder.path(), second, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Off);
        QVERIFY(log.contains(QStringLiteral("ist kein Socket")));
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("Daten"));
    }

    // The running instance holds the folder's lock: a second start whose
    // message its socket does not take ends without serving and without
    // touching the socket, and may serve once the first has ended.
    void runningInstanceStaysTheOneWhenItsSocketFails()
    {
        Folder folder;
        PeerLinkServer first;
        QCOMPARE(claimInstanceIn(folder.path(), first, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Serving);
        QVERIFY(QFile::remove(folder.socket()));
        makeStaleSocket(folder.socket());
        PeerLinkServer second;
        QCOMPARE(claimInstanceIn(folder.path(), second, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), 100),
                 InstanceClaim::Unanswered);
        QVERIFY(!second.isListening());
        QVERIFY(QFileInfo::exists(folder.socket()));
        first.close();
        QCOMPARE(claimInstanceIn(folder.path(), second, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Serving);
    }

    void claimInOpenFolderIsOff()
    {
        Folder folder;
        QVERIFY(QDir().mkpath(folder.path()));
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
        PeerLinkServer server;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(claimInstanceIn(folder.path(), server, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), waitMs),
                 InstanceClaim::Off);
        QVERIFY(log.contains(QStringLiteral("Peer-Verbindung aus")));
        QVERIFY(!server.isListening());
        QVERIFY(!QFileInfo::exists(folder.socket()));
    }
};

FENU_TEST_MAIN(PeerLinkTest)
#include "tst_peerlink.moc"
