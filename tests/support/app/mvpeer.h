#pragma once

// The program's peer link served in this process to its main window, and
// in-process peers on it: the client-management program as the tests play
// it.

#include "peerlink/peerframe.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peerlinkserver.h"

#include <memory>
#include <optional>

namespace FenuTest {

class MvPeer
{
public:
    // Serves the link (the program's, vnCommonApplication::peerLink) in the
    // test's socket folder.
    MvPeer();
    ~MvPeer();

    KvoPlatformApi::PeerLink::PeerLinkServer& server() { return *m_server; }
    // A new connection that named the role (none: empty).
    std::unique_ptr<KvoPlatformApi::PeerLink::PeerLinkClient> connect(const QString& role);
    // The client-management program: a connection of role "mv", bound with
    // code 100 and this process's id.
    KvoPlatformApi::PeerLink::PeerLinkClient& bound();

    // One "WM_VN_MV_MESSAGE" from the peer; its reply.
    static std::optional<KvoPlatformApi::PeerLink::Reply> send(KvoPlatformApi::PeerLink::PeerLinkClient& peer,
                                                               unsigned code, quint32 value,
                                                               const std::optional<QString>& text = std::nullopt);
    // The result from the bound peer (-1: no reply).
    int send(unsigned code, quint32 value, const std::optional<QString>& text = std::nullopt);

private:
    std::unique_ptr<KvoPlatformApi::PeerLink::PeerLinkServer> m_server;
    std::unique_ptr<KvoPlatformApi::PeerLink::PeerLinkClient> m_bound;
};

} // namespace FenuTest
