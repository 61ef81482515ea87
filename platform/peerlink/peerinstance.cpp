#include "peerlink/peerinstance.h"

#include "base/log/vnlog.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peersocketfolder.h"

#include <QLockFile>

namespace KvoPlatformApi {
namespace PeerLink {

InstanceClaim claimInstance(PeerLinkServer& server, const QString& forwardMessage, int timeoutMs)
{
    return claimInstanceIn(PeerSocketFolder::folderPath(), server, forwardMessage, timeoutMs);
}

InstanceClaim claimInstanceIn(const QString& folder, PeerLinkServer& server, const QString& forwardMessage,
                              int timeoutMs)
{
    const QString socketPath = PeerSocketFolder::socketPathIn(folder);
    QString reason;
    if (!PeerSocketFolder::prepareFolder(folder, &reason)) {
        vn_logWarning(QStringLiteral("Peer-Verbindung aus: %1").arg(reason));
        return InstanceClaim::Off;
    }
    QLockFile lock(PeerSocketFolder::lockPathIn(folder));
    if (!lock.tryLock(timeoutMs)) {
        vn_logWarning(QStringLiteral("Peer-Verbindung aus: Sperrdatei in %1 belegt").arg(folder));
        return InstanceClaim::Off;
    }
    PeerLinkClient client;
    if (client.connectToServer(socketPath, timeoutMs)) {
        client.nameRole(QStringLiteral("instance"), timeoutMs);
        const std::optional<Reply> reply = client.request(forwardMessage, 0, 0, std::nullopt, timeoutMs);
        vn_logInfo(reply ? QStringLiteral("Laufendes Programm gefunden, %1 gesendet").arg(forwardMessage)
                         : QStringLiteral("Laufendes Programm gefunden, keine Antwort auf %1: %2")
                               .arg(forwardMessage, client.errorString()));
        return InstanceClaim::Forwarded;
    }
    return server.listen(socketPath) ? InstanceClaim::Serving : InstanceClaim::Off;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
