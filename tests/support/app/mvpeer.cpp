#include "mvpeer.h"

#include "gui/application/vncommonapplication.h"
#include "gui/application/vnpeerdelivery.h"
#include "peerlink/peersocketfolder.h"

#include <QCoreApplication>

using KvoPlatformApi::PeerLink::PeerLinkClient;
using KvoPlatformApi::PeerLink::PeerSocketFolder;
using KvoPlatformApi::PeerLink::Reply;

namespace FenuTest {

namespace {

constexpr int waitMs = 5000;

} // namespace

MvPeer::MvPeer() : m_server(std::make_unique<KvoPlatformApi::PeerLink::PeerLinkServer>())
{
    QString reason;
    if (!PeerSocketFolder::prepare(&reason))
        qFatal("socket folder: %s", qPrintable(reason));
    m_server->setHandler(&vn_deliverPeerRequest);
    if (!m_server->listen(PeerSocketFolder::socketPath()))
        qFatal("the test's peer link does not listen");
    vnCommonApplication::setPeerLink(m_server.get());
}

MvPeer::~MvPeer()
{
    m_bound.reset();
    vnCommonApplication::setPeerLink(nullptr);
}

std::unique_ptr<PeerLinkClient> MvPeer::connect(const QString& role)
{
    auto peer = std::make_unique<PeerLinkClient>();
    if (!peer->connectToServer(m_server->socketPath(), waitMs))
        qFatal("the test's peer does not connect");
    if (!role.isEmpty())
        peer->nameRole(role, waitMs);
    return peer;
}

PeerLinkClient& MvPeer::bound()
{
    if (!m_bound) {
        m_bound = connect(QStringLiteral("mv"));
        send(*m_bound, 100, quint32(QCoreApplication::applicationPid()));
    }
    return *m_bound;
}

std::optional<Reply> MvPeer::send(PeerLinkClient& peer, unsigned code, quint32 value,
                                  const std::optional<QString>& text)
{
    return peer.request(QStringLiteral("WM_VN_MV_MESSAGE"), code, value, text, waitMs);
}

int MvPeer::send(unsigned code, quint32 value, const std::optional<QString>& text)
{
    const std::optional<Reply> reply = send(bound(), code, value, text);
    return reply ? int(reply->result) : -1;
}

} // namespace FenuTest
