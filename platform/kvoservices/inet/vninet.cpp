#include "kvoservices/inet/vninet.h"

#include "base/log/vnlog.h"

namespace vnInet {

namespace {
std::function<int(int)>& updateProcess()
{
    static std::function<int(int)> process;
    return process;
}
} // namespace

void setUpdateProcess(const std::function<int(int)>& process)
{
    updateProcess() = process;
}

int checkUpdateProcess(int flags)
{
    if (!updateProcess()) {
        vn_logWarning(QStringLiteral("Update-Prüfung ohne Hauptfenster übergangen"));
        return 0;
    }
    return updateProcess()(flags);
}

} // namespace vnInet
