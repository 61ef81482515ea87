#include "peerlink/peerlinkclient.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace KvoPlatformApi {
namespace PeerLink {

PeerLinkClient::PeerLinkClient(QObject* parent) : QObject(parent), m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &PeerLinkClient::readFrames);
}

PeerLinkClient::~PeerLinkClient() = default;

bool PeerLinkClient::connectToServer(const QString& socketPath, int timeoutMs)
{
    m_socket->connectToServer(socketPath);
    if (m_socket->waitForConnected(timeoutMs))
        return true;
    m_error = m_socket->errorString();
    return false;
}

bool PeerLinkClient::isConnected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

std::optional<Reply> PeerLinkClient::nameRole(const QString& role, int timeoutMs)
{
    Request request;
    request.role = role;
    return send(request, timeoutMs);
}

std::optional<Reply> PeerLinkClient::request(const QString& message, quint32 w, quint32 l,
                                             const std::optional<QString>& text, int timeoutMs)
{
    Request request;
    request.message = message;
    request.w = w;
    request.l = l;
    request.text = text;
    return send(request, timeoutMs);
}

std::optional<Reply> PeerLinkClient::sendRaw(const QByteArray& bytes, int timeoutMs)
{
    m_socket->write(bytes);
    m_socket->flush();
    return takeReply(std::nullopt, timeoutMs);
}

std::optional<Reply> PeerLinkClient::send(Request request, int timeoutMs)
{
    request.id = m_nextId++;
    m_socket->write(encodeFrame(request.toJson()));
    m_socket->flush();
    return takeReply(request.id, timeoutMs);
}

std::optional<Reply> PeerLinkClient::takeReply(std::optional<quint32> id, int timeoutMs)
{
    auto position = [this, id] {
        for (int i = 0; i < m_replies.size(); ++i) {
            if (!id || m_replies.at(i).id == *id)
                return i;
        }
        return -1;
    };
    if (!waitFor([&] { return position() >= 0; }, timeoutMs))
        return std::nullopt;
    return m_replies.takeAt(position());
}

std::optional<Notification> PeerLinkClient::waitForNotification(int timeoutMs)
{
    if (!waitFor([this] { return !m_notifications.isEmpty(); }, timeoutMs))
        return std::nullopt;
    return m_notifications.takeFirst();
}

bool PeerLinkClient::waitForDisconnected(int timeoutMs)
{
    waitFor([] { return false; }, timeoutMs);
    return !isConnected();
}

bool PeerLinkClient::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    if (!isConnected()) {
        m_error = QStringLiteral("Verbindung geschlossen");
        return false;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_socket, &QLocalSocket::readyRead, &loop, [&] {
        if (done())
            loop.quit();
    });
    connect(m_socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    if (done())
        return true;
    m_error = isConnected() ? QStringLiteral("Zeit abgelaufen") : QStringLiteral("Verbindung geschlossen");
    return false;
}

void PeerLinkClient::readFrames()
{
    m_reader.append(m_socket->readAll());
    QJsonObject object;
    QString reason;
    for (;;) {
        const FrameReader::Status status = m_reader.next(&object, &reason);
        if (status == FrameReader::Status::NeedMore)
            return;
        Reply reply;
        Notification notification;
        if (status == FrameReader::Status::Frame && isNotification(object)
            && parseNotification(object, &notification, &reason)) {
            m_notifications.append(notification);
            emit notified(notification);
        } else if (status == FrameReader::Status::Frame && !isNotification(object)
                   && parseReply(object, &reply, &reason)) {
            m_replies.append(reply);
        } else {
            m_error = reason;
            m_socket->abort();
            return;
        }
    }
}

} // namespace PeerLink
} // namespace KvoPlatformApi
