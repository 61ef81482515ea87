#pragma once

#include "peerlink/peerframe.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalSocket;

namespace KvoPlatformApi {
namespace PeerLink {

// A peer's end of the link: connects to the program's socket, names its
// role, sends requests and waits for their replies, and collects the
// notices the program sends. The waits run a local event loop, so a client
// and a server may live in one process (tests).
class PeerLinkClient : public QObject
{
    Q_OBJECT

public:
    explicit PeerLinkClient(QObject* parent = nullptr);
    ~PeerLinkClient() override;

    // False when no server listens at the path.
    bool connectToServer(const QString& socketPath, int timeoutMs);
    bool isConnected() const;

    // The reply; empty on time-out or when the server closed the connection
    // (errorString says which).
    std::optional<Reply> nameRole(const QString& role, int timeoutMs);
    std::optional<Reply> request(const QString& message, quint32 w, quint32 l,
                                 const std::optional<QString>& text, int timeoutMs);
    // Writes the bytes as they are (tests of malformed frames) and waits for
    // the next reply.
    std::optional<Reply> sendRaw(const QByteArray& bytes, int timeoutMs);

    // The next notice; empty on time-out or close.
    std::optional<Notification> waitForNotification(int timeoutMs);
    // True when the server closed the connection within the time.
    bool waitForDisconnected(int timeoutMs);

    QString errorString() const { return m_error; }

signals:
    void notified(const KvoPlatformApi::PeerLink::Notification& notification);

private:
    std::optional<Reply> send(Request request, int timeoutMs);
    std::optional<Reply> takeReply(std::optional<quint32> id, int timeoutMs);
    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    void readFrames();

    QLocalSocket* m_socket;
    FrameReader m_reader;
    QList<Reply> m_replies;
    QList<Notification> m_notifications;
    quint32 m_nextId = 1;
    QString m_error;
};

} // namespace PeerLink
} // namespace KvoPlatformApi
