#include "peerlink/peerlinkserver.h"

#include "base/log/vnlog.h"
#include "peerlink/windowmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {
namespace PeerLink {

// One connected peer. It handles its frames one at a time; frames that
// arrive while a request is being answered wait in the reader. It is deleted
// only when no request of it is running, so an answer that opens a nested
// event loop never returns into a deleted connection.
class PeerConnection : public QObject
{
public:
    PeerConnection(PeerLinkServer* server, QLocalSocket* socket, const PeerInfo& info)
        : m_server(server), m_socket(socket), m_info(info)
    {
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, [this] { readFrames(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] { leave(); });
    }

    const PeerInfo& info() const { return m_info; }
    bool hasRole(const QString& role) const { return m_info.role == role; }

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

    void readFrames()
    {
        if (m_gone)
            return;
        m_reader.append(m_socket->readAll());
        if (m_busy)
            return;
        m_busy = true;
        QJsonObject object;
        QString reason;
        while (!m_gone) {
            const FrameReader::Status status = m_reader.next(&object, &reason);
            if (status == FrameReader::Status::NeedMore)
                break;
            if (status == FrameReader::Status::Error) {
                refuse(reason);
                break;
            }
            handle(object);
        }
        m_busy = false;
        if (m_gone)
            deleteLater();
    }

private:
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

    void refuse(const QString& reason)
    {
        log(QStringLiteral("geschlossen: %1").arg(reason));
        drop();
    }

    void leave()
    {
        if (m_gone)
            return;
        m_gone = true;
        if (m_server)
            m_server->forget(this);
        if (!m_busy)
            deleteLater();
    }

    void log(const QString& text) const
    {
        vn_logWarning(QStringLiteral("Peer-Verbindung (Prozess %1): %2").arg(m_info.pid).arg(text));
    }

    QPointer<PeerLinkServer> m_server;
    QLocalSocket* m_socket;
    PeerInfo m_info;
    FrameReader m_reader;
    bool m_busy = false;
    bool m_gone = false;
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
    : QObject(parent), m_server(new QLocalServer(this)), m_allowedUser(::geteuid())
{
    connect(m_server, &QLocalServer::newConnection, this, &PeerLinkServer::acceptConnections);
}

PeerLinkServer::~PeerLinkServer()
{
    close();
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
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1").arg(m_server->errorString()));
        return false;
    }
    m_socketPath = socketPath;
    vn_logInfo(QStringLiteral("Peer-Verbindung an %1").arg(socketPath));
    return true;
}

bool PeerLinkServer::isListening() const
{
    return m_server->isListening();
}

void PeerLinkServer::close()
{
    const QList<PeerConnection*> connections = m_connections;
    for (PeerConnection* connection : connections)
        connection->drop();
    m_connections.clear();
    if (m_server->isListening())
        m_server->close();
    m_socketPath.clear();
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

void PeerLinkServer::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const PeerCredentials credentials = credentialsOf(*socket);
        if (!credentials.known || credentials.uid != m_allowedUser) {
            vn_logWarning(QStringLiteral("Peer-Verbindung abgewiesen: Benutzer %1 (Prozess %2)")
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
        auto* connection = new PeerConnection(this, socket, info);
        connection->setParent(this);
        m_connections.append(connection);
        emit peersChanged();
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            connection->readFrames();
    }
}

Reply PeerLinkServer::answer(const Request& request)
{
    return m_handler ? m_handler(request) : Reply();
}

void PeerLinkServer::forget(PeerConnection* connection)
{
    if (m_connections.removeOne(connection))
        emit peersChanged();
    // A connection whose request is still running deletes itself afterwards;
    // the server may be gone by then.
    connection->setParent(nullptr);
}

} // namespace PeerLink
} // namespace KvoPlatformApi
