#pragma once

#include <QString>

#include <optional>

namespace KvoPlatformApi {
namespace PeerLink {

class PeerLinkServer;

enum class InstanceClaim {
    Serving,    // this process is the user's running instance; the server listens
    Forwarded,  // another instance runs; it was sent the message
    Unanswered, // another instance runs, but its socket did not take the message
    Off,        // the link is off (folder, lock or socket refused; logged)
};

// Makes this process the user's running instance of the program. The
// instance holds the folder's lock file for as long as it serves (the
// server keeps it), so that it stays the one instance even while its socket
// cannot be reached (a flood of connections): a start that finds the lock
// held sends the running instance the message (as a peer of the role
// "instance") and answers Forwarded, whether or not the answer comes within
// the time, or Unanswered when the socket takes no connection; it never
// touches that socket. A start that gets the lock serves: it takes the
// socket, replacing a stale one (of an instance that ended without its
// lock). The message carries the text when there is one (a case to open).
InstanceClaim claimInstance(PeerLinkServer& server, const QString& forwardMessage, int timeoutMs,
                            const std::optional<QString>& text = std::nullopt);
// The same in another socket folder (tests).
InstanceClaim claimInstanceIn(const QString& folder, PeerLinkServer& server, const QString& forwardMessage,
                              int timeoutMs, const std::optional<QString>& text = std::nullopt);

} // namespace PeerLink
} // namespace KvoPlatformApi
