#include "base/winapi/moduleregistry.h"

#include <QMutex>
#include <QStringList>

namespace KvoPlatformApi {
namespace WinApi {
namespace SI {

namespace {

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& loadedModules()
{
    static QStringList modules;
    return modules;
}

} // namespace

std::uintptr_t getModuleHandle(const QString& name)
{
    const QMutexLocker lock(&registryMutex());
    const int index = loadedModules().indexOf(name.toLower());
    return index < 0 ? 0 : std::uintptr_t(index) + 1;
}

void noteModuleLoaded(const QString& name)
{
    const QMutexLocker lock(&registryMutex());
    if (!name.isEmpty() && !loadedModules().contains(name.toLower()))
        loadedModules().append(name.toLower());
}

} // namespace SI
} // namespace WinApi
} // namespace KvoPlatformApi
