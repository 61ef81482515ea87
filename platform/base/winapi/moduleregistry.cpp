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

QStringList& noted()
{
    static QStringList modules;
    return modules;
}

} // namespace

std::uintptr_t getModuleHandle(const QString& name)
{
    const QMutexLocker lock(&registryMutex());
    const int index = noted().indexOf(name.toLower());
    return index < 0 ? 0 : std::uintptr_t(index) + 1;
}

void noteModuleLoaded(const QString& name)
{
    const QMutexLocker lock(&registryMutex());
    if (!name.isEmpty() && !noted().contains(name.toLower()))
        noted().append(name.toLower());
}

QStringList loadedModules()
{
    const QMutexLocker lock(&registryMutex());
    return noted();
}

} // namespace SI
} // namespace WinApi
} // namespace KvoPlatformApi
