#pragma once

#include <QString>

namespace KvoPlatformApi {
namespace PeerLink {

class PeerLinkServer;

enum class InstanceClaim {
    Serving,   // this process is the user's running instance; the server listens
    Forwarded, // another instance runs; it was sent the message
    Off,       // the link is off (folder, lock or socket refused; logged)
};

// Makes this process the user's running instance of the program. Under the
// folder's lock file it first asks whether an instance already serves the
// socket: then it sends that instance the message (as a peer of the role
// "instance") and answers Forwarded, whether or not the answer comes within
// the time. Otherwise the server takes the socket.
InstanceClaim claimInstance(PeerLinkServer& server, const QString& forwardMessage, int timeoutMs);
// The same in another socket folder (tests).
InstanceClaim claimInstanceIn(const QString& folder, PeerLinkServer& server, const QString& forwardMessage,
                              int timeoutMs);

} // namespace PeerLink
} // namespace KvoPlatformApi
