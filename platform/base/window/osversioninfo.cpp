#include "base/window/osversioninfo.h"

#include <QtGlobal>

namespace KvoPlatformApi {

int OSVersionInfo::currentPlatform()
{
#if defined(Q_OS_MACOS)
    return MacDesktop;
#else
    return CustomFrameDesktop;
#endif
}

} // namespace KvoPlatformApi
