#include "peerlink/windowmessage.h"

#include <QHash>
#include <QMutex>

namespace KvoPlatformApi {
namespace WinApi {
namespace Gdi {

std::uint32_t registerWindowMessage(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, std::uint32_t> registered;
    constexpr std::uint32_t first = 0xC000;
    constexpr std::uint32_t last = 0xFFFF;
    if (name.isEmpty())
        return 0;
    const QMutexLocker lock(&mutex);
    auto it = registered.constFind(name);
    if (it != registered.constEnd())
        return it.value();
    const std::uint32_t number = first + std::uint32_t(registered.size());
    if (number > last)
        return 0;
    registered.insert(name, number);
    return number;
}

} // namespace Gdi
} // namespace WinApi

namespace PeerLink {

const QStringList& peerMessageNames()
{
    static const QStringList names{
        QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"),      QStringLiteral("WM_PLH_SETFORGROUNDWINDOW18"),
        QStringLiteral("WM_MV_SETFORGROUNDWINDOW"),        QStringLiteral("WM_VN_GET_OTHER_INSTANCE_HWND18"),
        QStringLiteral("WM_VN_ISPLHCONNECTORMVMODE_MESSAGE"), QStringLiteral("WM_VN_MV_MESSAGE"),
    };
    return names;
}

const QStringList& peerRoles()
{
    static const QStringList roles{QStringLiteral("instance"), QStringLiteral("connector"), QStringLiteral("mv"),
                                   QStringLiteral("tool")};
    return roles;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
