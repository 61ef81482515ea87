#include "peerlink/peerlinkserver.h"

#include "base/log/vnlog.h"
#include "peerlink/windowmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {
namespace PeerLink {

// One connected peer. It handles its frames one at a time and reads no
// further bytes while a request is being answered (they wait in the socket,
// which buffers at most one frame). It is deleted only when no request of it
// is running, so an answer that opens a nested event loop never returns into
// a deleted connection.
class PeerConnection : public QObject
{
public:
    PeerConnection(PeerLinkServer* server, QLocalSocket* socket, const PeerInfo& info)
        : m_server(server), m_socket(socket), m_info(info), m_deadline(new QTimer(this))
    {
        socket->setParent(this);
        socket->setReadBufferSize(kFrameCapacity);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            refuse(m_framePending ? QStringLiteral("Rahmen nicht rechtzeitig vollständig")
                                  : QStringLiteral("keine Anfrage in %1 ms").arg(m_deadline->interval()));
        });
        connect(socket, &QLocalSocket::readyRead, this, [this] { readFrames(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] { leave(); });
        m_lastActive.start();
        rearm();
    }

    const PeerInfo& info() const { return m_info; }
    bool hasRole(const QString& role) const { return m_info.role == role; }
    bool isBusy() const { return m_busy; }
    bool isKept() const { return m_kept; }
    void setKept(bool kept) { m_kept = kept; }
    qint64 idleMs() const { return m_lastActive.elapsed(); }

    void send(const QJsonObject& object)
    {
        if (m_gone)
            return;
        m_socket->write(encodeFrame(object));
        m_socket->flush();
    }

    // Closes the connection (the server stops or the peer misbehaved).
    void drop()
    {
        if (m_gone)
            return;
        m_socket->abort();
        leave();
    }

    void refuse(const QString& reason)
    {
        log(QStringLiteral("geschlossen: %1").arg(reason));
        drop();
    }

    void readFrames()
    {
        if (m_gone || m_busy)
            return;
        m_busy = true;
        m_deadline->stop();
        QJsonObject object;
        QString reason;
        while (!m_gone) {
            const FrameReader::Status status = m_reader.next(&object, &reason);
            if (status == FrameReader::Status::Error) {
                refuse(reason);
                break;
            }
            if (status == FrameReader::Status::Frame) {
                m_lastActive.restart();
                handle(object);
                continue;
            }
            const QByteArray bytes = m_socket->read(kFrameCapacity - m_reader.bufferedBytes());
            if (bytes.isEmpty())
                break;
            m_reader.append(bytes);
        }
        m_busy = false;
        if (m_gone)
            deleteLater();
        else
            rearm();
    }

private:
    // A frame begun must be complete within the frame time; a connection
    // without a role must send within the idle time.
    void rearm()
    {
        const bool pending = m_reader.bufferedBytes() > 0;
        if (pending && !m_framePending)
            m_deadline->start(m_server ? m_server->m_frameMs : PeerLinkServer::kFrameMs);
        else if (!pending && m_info.role.isEmpty())
            m_deadline->start(m_server ? m_server->m_idleMs : PeerLinkServer::kIdleMs);
        else if (!pending)
            m_deadline->stop();
        m_framePending = pending;
    }

    void handle(const QJsonObject& object)
    {
        const ParsedRequest parsed = parseRequest(object);
        if (parsed.verdict == FrameVerdict::Malformed) {
            refuse(parsed.reason);
            return;
        }
        Reply reply;
        reply.id = parsed.request.id;
        if (parsed.verdict == FrameVerdict::Refused) {
            log(QStringLiteral("abgewiesen: %1").arg(parsed.reason));
        } else if (parsed.request.namesRole()) {
            reply.result = takeRole(parsed.request.role) ? 1 : 0;
        } else if (!peerMessageNames().contains(parsed.request.message)) {
            log(QStringLiteral("unbekannte Nachricht \"%1\" abgewiesen").arg(parsed.request.message.left(64)));
        } else if (m_server) {
            Request request = parsed.request;
            request.sender = m_info;
            reply = m_server->answer(request);
            reply.id = parsed.request.id;
        }
        send(reply.toJson());
    }

    bool takeRole(const QString& role)
    {
        if (!peerRoles().contains(role)) {
            log(QStringLiteral("unbekannte Rolle \"%1\" abgewiesen").arg(role.left(64)));
            return false;
        }
        m_info.role = role;
        if (m_server)
            emit m_server->peersChanged();
        return true;
    }

    void leave()
    {
        if (m_gone)
            return;
        m_gone = true;
        m_deadline->stop();
        if (m_server)
            m_server->forget(this);
        if (!m_busy)
            deleteLater();
    }

    // At most kLogLinesPerConnection lines of this connection reach the log.
    void log(const QString& text)
    {
        if (!m_server || m_logLines > PeerLinkServer::kLogLinesPerConnection)
            return;
        const QString line = ++m_logLines > PeerLinkServer::kLogLinesPerConnection
                                 ? QStringLiteral("weitere Meldungen werden nicht protokolliert")
                                 : text;
        m_server->log(QStringLiteral("Peer-Verbindung (Prozess %1): %2").arg(m_info.pid).arg(line));
    }

    QPointer<PeerLinkServer> m_server;
    QLocalSocket* m_socket;
    PeerInfo m_info;
    FrameReader m_reader;
    QTimer* m_deadline;
    QElapsedTimer m_lastActive;
    int m_logLines = 0;
    bool m_framePending = false;
    bool m_busy = false;
    bool m_gone = false;
    bool m_kept = false;
};

namespace {

struct PeerCredentials
{
    bool known = false;
    uint uid = 0;
    qint64 pid = 0;
};

PeerCredentials credentialsOf(const QLocalSocket& socket)
{
    PeerCredentials credentials;
    struct ucred cred;
    socklen_t length = sizeof(cred);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0) {
        credentials.known = true;
        credentials.uid = cred.uid;
        credentials.pid = cred.pid;
    }
    return credentials;
}

bool isSocketFile(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

PeerLinkServer::PeerLinkServer(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_watch(new QTimer(this)), m_allowedUser(::geteuid())
{
    connect(m_server, &QLocalServer::newConnection, this, &PeerLinkServer::acceptConnections);
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, &PeerLinkServer::checkListening);
    m_clock.start();
}

PeerLinkServer::~PeerLinkServer()
{
    close();
}

void PeerLinkServer::setTimes(int idleMs, int frameMs, int watchMs)
{
    m_idleMs = idleMs;
    m_frameMs = frameMs;
    m_watch->setInterval(watchMs); // restarts a running check with the new time
}

bool PeerLinkServer::listen(const QString& socketPath)
{
    close();
    if (QFileInfo::exists(socketPath) || QFileInfo(socketPath).isSymLink()) {
        if (!isSocketFile(socketPath)) {
            vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1 ist kein Socket").arg(socketPath));
            return false;
        }
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(500)) {
            vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1 ist belegt").arg(socketPath));
            return false;
        }
        QLocalServer::removeServer(socketPath);
    }
    if (!openSocket(socketPath))
        return false;
    vn_logInfo(QStringLiteral("Peer-Verbindung an %1").arg(socketPath));
    return true;
}

bool PeerLinkServer::openSocket(const QString& socketPath)
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1").arg(m_server->errorString()));
        return false;
    }
    m_socketPath = socketPath;
    m_watch->start();
    return true;
}

void PeerLinkServer::keepInstanceLock(std::unique_ptr<QLockFile> lock)
{
    m_instanceLock = std::move(lock);
}

bool PeerLinkServer::isListening() const
{
    // After a failed accept Qt has closed the socket and removed its file,
    // but still says it listens.
    return m_server->isListening() && !m_socketPath.isEmpty() && isSocketFile(m_socketPath);
}

void PeerLinkServer::close()
{
    const QList<PeerConnection*> connections = m_connections;
    for (PeerConnection* connection : connections)
        connection->drop();
    m_connections.clear();
    m_watch->stop();
    m_server->close();
    m_socketPath.clear();
    m_instanceLock.reset();
}

// Qt closes the server, and removes its socket, when accepting a connection
// fails (no descriptor left), and so may a neighbour remove the socket: this
// instance opens it again, so that it stays the one a second start finds.
void PeerLinkServer::checkListening()
{
    if (m_socketPath.isEmpty() || isListening())
        return;
    const QString socketPath = m_socketPath;
    vn_logWarning(QStringLiteral("Peer-Verbindung unterbrochen (%1); sie wird neu geöffnet").arg(m_server->errorString()));
    m_server->close();
    if (isSocketFile(socketPath))
        QLocalServer::removeServer(socketPath);
    openSocket(socketPath);
}

QList<PeerInfo> PeerLinkServer::peers() const
{
    QList<PeerInfo> list;
    for (const PeerConnection* connection : m_connections)
        list.append(connection->info());
    return list;
}

int PeerLinkServer::notify(const QString& role, const Notification& notification)
{
    int reached = 0;
    for (PeerConnection* connection : m_connections) {
        if (connection->hasRole(role)) {
            connection->send(notification.toJson());
            ++reached;
        }
    }
    return reached;
}

bool PeerLinkServer::notifyConnection(quint64 connection, const Notification& notification)
{
    for (PeerConnection* peer : m_connections) {
        if (peer->info().connection == connection) {
            peer->send(notification.toJson());
            return true;
        }
    }
    return false;
}

bool PeerLinkServer::keepConnection(quint64 connection, bool kept)
{
    for (PeerConnection* peer : m_connections) {
        if (peer->info().connection == connection) {
            peer->setKept(kept);
            return true;
        }
    }
    return false;
}

void PeerLinkServer::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const PeerCredentials credentials = credentialsOf(*socket);
        const bool allowed = credentials.known && credentials.uid == m_allowedUser;
        if (!allowed || (m_connections.size() >= kMaxConnections && !makeRoom())) {
            log(allowed ? QStringLiteral("Peer-Verbindung abgewiesen: %1 Verbindungen in Arbeit (Prozess %2)")
                              .arg(m_connections.size())
                              .arg(credentials.pid)
                        : QStringLiteral("Peer-Verbindung abgewiesen: Benutzer %1 (Prozess %2)")
                              .arg(credentials.known ? QString::number(credentials.uid) : QStringLiteral("unbekannt"))
                              .arg(credentials.pid));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        PeerInfo info;
        info.connection = ++m_lastConnection;
        info.pid = credentials.pid;
        info.executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(credentials.pid)).symLinkTarget();
        info.started = PeerInfo::startTimeOf(credentials.pid);
        auto* connection = new PeerConnection(this, socket, info);
        connection->setParent(this);
        m_connections.append(connection);
        emit peersChanged();
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            connection->readFrames();
    }
}

bool PeerLinkServer::makeRoom()
{
    PeerConnection* idlest = nullptr;
    for (PeerConnection* connection : qAsConst(m_connections)) {
        if (connection->isBusy() || connection->isKept())
            continue;
        const auto rank = [](const PeerConnection* c) { return std::make_pair(c->info().role.isEmpty(), c->idleMs()); };
        if (!idlest || rank(connection) > rank(idlest))
            idlest = connection;
    }
    if (!idlest)
        return false;
    idlest->refuse(QStringLiteral("Platz für eine neue Verbindung (höchstens %1)").arg(kMaxConnections));
    return true;
}

Reply PeerLinkServer::answer(const Request& request)
{
    if (!m_handler)
        return Reply();
    if (m_answerDepth >= kMaxNestedAnswers) {
        log(QStringLiteral("Peer-Anfrage %1 abgewiesen: %2 Antworten sind in Arbeit").arg(request.message).arg(m_answerDepth));
        return Reply();
    }
    // The handler may run an event loop in which the server goes.
    const QPointer<PeerLinkServer> self(this);
    const Handler handler = m_handler;
    ++m_answerDepth;
    const Reply reply = handler(request);
    if (self)
        --m_answerDepth;
    return reply;
}

void PeerLinkServer::forget(PeerConnection* connection)
{
    if (m_connections.removeOne(connection))
        emit peersChanged();
    // A connection whose request is still running deletes itself afterwards;
    // the server may be gone by then.
    connection->setParent(nullptr);
}

void PeerLinkServer::log(const QString& text)
{
    const qint64 second = m_clock.elapsed() / 1000;
    if (second != m_logSecond) {
        if (m_logLinesDropped > 0)
            vn_logWarning(QStringLiteral("Peer-Verbindung: %1 weitere Meldungen nicht protokolliert").arg(m_logLinesDropped));
        m_logSecond = second;
        m_logLinesThisSecond = 0;
        m_logLinesDropped = 0;
    }
    if (m_logLinesThisSecond++ < kLogLinesPerSecond)
        vn_logWarning(text);
    else
        ++m_logLinesDropped;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
