#pragma once

#include "peerlink/peerframe.h"
#include "peerlink/peerinfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QTimer;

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
//
// A flood of peers costs bounded memory, descriptors and log: at most
// kMaxConnections connections (a new one closes the one idle longest, those
// without a role first, never a kept one); each holds at most one frame (kFrameCapacity, so
// all of them together at most kMaxConnections * kFrameCapacity bytes),
// which must be complete within the frame time; a connection without a role
// that sends nothing for the idle time is closed; answers run nested at most
// kMaxNestedAnswers deep (further requests meanwhile get result 0); a
// connection writes at most kLogLinesPerConnection lines to the log, and all
// together at most kLogLinesPerSecond a second. Should the socket stop
// listening (Qt closes it when accepting fails), it is opened again.
class PeerLinkServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxConnections = 64;
    static constexpr int kIdleMs = 10000;
    static constexpr int kFrameMs = 5000;
    // How often the server makes sure it still listens.
    static constexpr int kWatchMs = 2000;
    static constexpr int kMaxNestedAnswers = 4;
    static constexpr int kLogLinesPerConnection = 10;
    static constexpr int kLogLinesPerSecond = 20;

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
    // Other idle, frame and listening-check times (tests).
    void setTimes(int idleMs, int frameMs, int watchMs = kWatchMs);

    // Listens at the path. A stale socket there (no server answers) is
    // removed first; anything else there, or a failure to listen, leaves the
    // link off with a log line (false).
    bool listen(const QString& socketPath);
    // Keeps the lock that makes this process the user's running instance
    // for as long as the server listens.
    void keepInstanceLock(std::unique_ptr<QLockFile> lock);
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
    // A kept connection is never closed to make room for a new one (the
    // peer a link is bound to); false when the connection is gone.
    bool keepConnection(quint64 connection, bool kept = true);

signals:
    void peersChanged();

private:
    friend class PeerConnection;

    void acceptConnections();
    // Makes room for one more connection; false when every one is busy.
    bool makeRoom();
    Reply answer(const Request& request);
    void forget(PeerConnection* connection);
    // A line of the peer log, within the budget of all connections.
    void log(const QString& text);
    void checkListening();
    bool openSocket(const QString& socketPath);

    QLocalServer* m_server;
    QTimer* m_watch;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_instanceLock;
    Handler m_handler;
    uint m_allowedUser;
    int m_idleMs = kIdleMs;
    int m_frameMs = kFrameMs;
    int m_answerDepth = 0;
    QElapsedTimer m_clock;
    qint64 m_logSecond = -1;
    int m_logLinesThisSecond = 0;
    int m_logLinesDropped = 0;
    QList<PeerConnection*> m_connections;
    quint64 m_lastConnection = 0;
};

} // namespace PeerLink
} // namespace KvoPlatformApi
