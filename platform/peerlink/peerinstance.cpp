#include "peerlink/peerinstance.h"

#include "base/log/vnlog.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peersocketfolder.h"

#include <QLockFile>

#include <memory>

namespace KvoPlatformApi {
namespace PeerLink {

InstanceClaim claimInstance(PeerLinkServer& server, const QString& forwardMessage, int timeoutMs,
                            const std::optional<QString>& text)
{
    return claimInstanceIn(PeerSocketFolder::folderPath(), server, forwardMessage, timeoutMs, text);
}

namespace {

// Sends the running instance the message; false when its socket takes no
// connection within the time.
bool forward(const QString& socketPath, const QString& message, const std::optional<QString>& text, int timeoutMs)
{
    PeerLinkClient client;
    if (!client.connectToServer(socketPath, timeoutMs))
        return false;
    client.nameRole(QStringLiteral("instance"), timeoutMs);
    const std::optional<Reply> reply = client.request(message, 0, 0, text, timeoutMs);
    vn_logInfo(reply ? QStringLiteral("Laufendes Programm gefunden, %1 gesendet").arg(message)
                     : QStringLiteral("Laufendes Programm gefunden, keine Antwort auf %1: %2")
                           .arg(message, client.errorString()));
    return true;
}

} // namespace

InstanceClaim claimInstanceIn(const QString& folder, PeerLinkServer& server, const QString& forwardMessage,
                              int timeoutMs, const std::optional<QString>& text)
{
    const QString socketPath = PeerSocketFolder::socketPathIn(folder);
    QString reason;
    if (!PeerSocketFolder::prepareFolder(folder, &reason)) {
        vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1").arg(reason));
        return InstanceClaim::Off;
    }
    auto lock = std::make_unique<QLockFile>(PeerSocketFolder::lockPathIn(folder));
    // Held for a whole run: stale only when its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            vn_logWarning(QStringLiteral("Peer-Verbindung aus: Sperrdatei in %1 nicht verwendbar").arg(folder));
            return InstanceClaim::Off;
        }
        // An instance runs, or one starts at this moment and listens soon.
        if (forward(socketPath, forwardMessage, text, timeoutMs))
            return InstanceClaim::Forwarded;
        if (!lock->tryLock(timeoutMs)) {
            vn_logWarning(QStringLiteral("Laufendes Programm antwortet nicht an %1").arg(socketPath));
            return InstanceClaim::Unanswered;
        }
    }
    // An instance of an older program may serve without the lock.
    if (forward(socketPath, forwardMessage, text, timeoutMs))
        return InstanceClaim::Forwarded;
    if (!server.listen(socketPath))
        return InstanceClaim::Off;
    server.keepInstanceLock(std::move(lock));
    return InstanceClaim::Serving;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
