#pragma once

#include "peerlink/peerframe.h"
#include "peerlink/peerinfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace KvoPlatformApi {
namespace PeerLink {

class PeerConnection;

// The program's end of the peer link: a local socket server in the user's
// socket folder (PeerSocketFolder). Each peer of this user may name a role
// and send requests; a request is answered at once on the GUI thread by the
// handler, and its answer goes back as the reply. Peers of another user,
// malformed frames (PeerLink frame format) and over-long values close the
// connection with a log line; unknown message names and roles, and native
// message numbers, are answered with result 0 and logged.
class PeerLinkServer : public QObject
{
    Q_OBJECT

public:
    // Answers one message request (its name is one of peerMessageNames(),
    // its sender the peer that sent it); the server sets the reply's id. It
    // may open nested event loops; a peer that leaves meanwhile gets no
    // reply.
    using Handler = std::function<Reply(const Request&)>;

    explicit PeerLinkServer(QObject* parent = nullptr);
    ~PeerLinkServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Only peers of this user are served (default: the user of this process).
    void setAllowedUser(uint uid) { m_allowedUser = uid; }

    // Listens at the path. A stale socket there (no server answers) is
    // removed first; anything else there, or a failure to listen, leaves the
    // link off with a log line (false).
    bool listen(const QString& socketPath);
    bool isListening() const;
    QString socketPath() const { return m_socketPath; }
    // Stops listening, drops every peer and removes the own socket.
    void close();

    // The connected peers of this user.
    QList<PeerInfo> peers() const;
    // Sends the notice to every peer that named the role; the number of
    // peers it went to.
    int notify(const QString& role, const Notification& notification);
    // Sends the notice to the peer of that connection; false when it is gone.
    bool notifyConnection(quint64 connection, const Notification& notification);

signals:
    void peersChanged();

private:
    friend class PeerConnection;

    void acceptConnections();
    Reply answer(const Request& request);
    void forget(PeerConnection* connection);

    QLocalServer* m_server;
    QString m_socketPath;
    Handler m_handler;
    uint m_allowedUser;
    QList<PeerConnection*> m_connections;
    quint64 m_lastConnection = 0;
};

} // namespace PeerLink
} // namespace KvoPlatformApi
