#include "gui/application/vnpeerdelivery.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "peerlink/windowmessage.h"

KvoPlatformApi::PeerLink::Reply vn_deliverPeerRequest(const KvoPlatformApi::PeerLink::Request& request)
{
    KvoPlatformApi::PeerLink::Reply reply;
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    const std::uint32_t message = KvoPlatformApi::WinApi::Gdi::registerWindowMessage(request.message);
    if (!window || message == 0)
        return reply;
    vnEvent evt(window, message, request.w, request.l);
    evt.setSender(request.sender);
    if (request.text)
        evt.setStringValue(*request.text);
    reply.result = std::uint32_t(window->dispatch(&evt));
    if (evt.hasReplyValue())
        reply.value = evt.replyValue();
    return reply;
}
