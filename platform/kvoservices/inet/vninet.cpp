#include "kvoservices/inet/vninet.h"

#include "kvoservices/notavailable/notavailable.h"

namespace vnInet {

void callActionsOnProjectEnd()
{
    KvoServices::vn_notAvailable(QStringLiteral("vnInet::callActionsOnProjectEnd"));
}

void callActionsOnEnd()
{
    KvoServices::vn_notAvailable(QStringLiteral("vnInet::callActionsOnEnd"));
}

int checkUpdateProcess(int)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnInet::checkUpdateProcess"));
    return 0;
}

} // namespace vnInet
