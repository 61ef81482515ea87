// The peer link under floods from a neighbour process: what a flood costs the
// program (memory, the longest stretch its event loop did not run, log bytes)
// and whether a peer that asks still gets its answer. The server runs in this
// process as in the program; each flood comes from a child process (this
// program with --flood), so that the program's descriptors count alone.
//
//   bench_peerlink [connections]            default: 10000
//   bench_peerlink --flood idle|partial|unknown|front <socket> <count>
//
// Floods:
//   idle     count connections opened and held, silent
//   partial  count connections that each send most of a frame and hold
//   unknown  count requests with made-up message names, a connection each
//   front    count "bring to front" requests on as many connections, while
//            every answer shows a notice (a nested event loop of 50 ms)

#include "base/dirs/directories.h"
#include "peerlink/peerframe.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peersocketfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace KvoPlatformApi::PeerLink;

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int connectTo(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            return fd;
        ::usleep(5000);
    }
    ::close(fd);
    return -1;
}

void sendAll(int fd, const QByteArray& bytes)
{
    for (qint64 sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

// A name of letters only, another for each number: the log takes lines
// that differ in their digits alone for repeats.
QString lettersOf(int number)
{
    QString name = QStringLiteral("UNBEKANNT_");
    do {
        name += QLatin1Char(char('A' + number % 26));
        number /= 26;
    } while (number > 0);
    return name;
}

// The flooding neighbour, with as many descriptors as the system lets it have.
int flood(const QString& kind, const QByteArray& socketPath, int count)
{
    struct rlimit limit;
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> held;
    int made = 0;
    QByteArray partial(kLengthBytes, '\0');
    qToBigEndian(quint32(kMaxFrameBytes), partial.data());
    partial += QByteArray(kMaxFrameBytes - 100, ' ');
    for (int i = 0; i < count; ++i) {
        const int fd = connectTo(socketPath);
        if (fd < 0)
            break;
        ++made;
        if (kind == QLatin1String("partial"))
            sendAll(fd, partial);
        if (kind == QLatin1String("unknown") || kind == QLatin1String("front")) {
            Request request;
            request.id = 1;
            request.message = kind == QLatin1String("front") ? QStringLiteral("WM_VN_SETFORGROUNDWINDOW18")
                                                             : lettersOf(i);
            sendAll(fd, encodeFrame(request.toJson()));
        }
        if (kind == QLatin1String("unknown")) {
            char reply[256];
            static_cast<void>(::recv(fd, reply, sizeof(reply), 0));
            ::close(fd);
        } else {
            held.push_back(fd);
        }
    }
    std::printf("%d\n", made);
    std::fflush(stdout);
    // Held until the bench closes the pipe.
    char end;
    static_cast<void>(::read(0, &end, 1));
    for (const int fd : held)
        ::close(fd);
    return 0;
}

struct Figures
{
    int connections = 0;
    qint64 floodMs = 0;
    qint64 longestStallMs = 0;
    qint64 memoryGrowthKiB = 0;
    qint64 logBytes = 0;
    int peers = 0;
    int deepestAnswer = 0;
    bool answeredDuring = false;
    bool answeredAfter = false;
    bool listening = false;
};

// Waits for the event loop's turns until the condition holds or the time is up.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool asks(const QString& socketPath)
{
    PeerLinkClient client;
    return client.connectToServer(socketPath, 5000)
           && client.request(QStringLiteral("WM_VN_MV_MESSAGE"), 1, 2, std::nullopt, 5000).has_value();
}

Figures run(const QString& kind, int count)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("run"));
    QString reason;
    PeerSocketFolder::prepareFolder(folder, &reason);
    const QString socketPath = PeerSocketFolder::socketPathIn(folder);

    Figures figures;
    int depth = 0;
    PeerLinkServer server;
    server.setHandler([&](const Request& request) {
        figures.deepestAnswer = qMax(figures.deepestAnswer, ++depth);
        if (request.message == QLatin1String("WM_VN_SETFORGROUNDWINDOW18")) {
            QEventLoop notice;
            QTimer::singleShot(50, &notice, &QEventLoop::quit);
            notice.exec();
        }
        --depth;
        Reply reply;
        reply.result = 1;
        return reply;
    });
    server.listen(socketPath);

    // The longest time between two turns of the event loop.
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        figures.longestStallMs = qMax(figures.longestStallMs, sinceTurn.restart());
    });
    turns.start(5);

    const QString log = KvoPlatformApi::Directories::logFile();
    const qint64 logBefore = QFileInfo(log).size();
    const qint64 memoryBefore = residentKiB();
    QElapsedTimer clock;
    clock.start();
    QProcess neighbour;
    neighbour.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--flood"), kind, socketPath, QString::number(count)});
    runUntil([&] { return neighbour.canReadLine(); }, 600000);
    figures.connections = neighbour.readLine().trimmed().toInt();
    // What the neighbour sent reaches the server.
    runUntil([] { return false; }, 500);
    figures.floodMs = clock.elapsed();
    figures.memoryGrowthKiB = residentKiB() - memoryBefore;
    figures.peers = server.peers().size();
    figures.answeredDuring = asks(socketPath);
    neighbour.closeWriteChannel();
    neighbour.waitForFinished(600000);
    runUntil([&] { return server.peers().isEmpty(); }, 5000);
    figures.answeredAfter = asks(socketPath);
    figures.listening = server.isListening();
    figures.logBytes = QFileInfo(log).size() - logBefore;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--flood"))
        return flood(arguments.at(2), QFile::encodeName(arguments.at(3)), arguments.at(4).toInt());

    QTemporaryDir home;
    qputenv(KvoPlatformApi::Directories::homeVariable(), QFile::encodeName(home.path()));
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    std::printf("%-8s %8s %9s %11s %9s %9s %6s %6s %8s %8s\n", "flood", "made", "flood ms", "longest ms",
                "memory KiB", "log bytes", "peers", "depth", "answered", "after");
    for (const char* kind : {"idle", "partial", "unknown", "front"}) {
        const int n = QLatin1String(kind) == QLatin1String("front") ? qMin(count, 4000) : count;
        const Figures f = run(QString::fromLatin1(kind), n);
        std::printf("%-8s %8d %9lld %11lld %9lld %9lld %6d %6d %8s %8s\n", kind, f.connections, f.floodMs, f.longestStallMs,
                    f.memoryGrowthKiB, f.logBytes, f.peers, f.deepestAnswer, f.answeredDuring ? "yes" : "NO",
                    f.answeredAfter && f.listening ? "yes" : "NO");
        std::fflush(stdout);
    }
    return 0;
}
