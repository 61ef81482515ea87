#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace KvoPlatformApi {
namespace WinApi {
namespace SI {

// The module query of the platform. A platform library that stands in for a
// module of its own ("fkont18.dll" the accounts, "ffabu18.dll" the vehicle
// logbook, "fmandmain18" the client management) notes itself the first time
// it is used in the run; the query answers a nonzero handle for a noted
// module and 0 for any other (there is no debugger help library here).
// Names are compared without regard to letter case.
std::uintptr_t getModuleHandle(const QString& name);
void noteModuleLoaded(const QString& name);
// The noted modules, lower case, in the order they were first used.
QStringList loadedModules();

} // namespace SI
} // namespace WinApi
} // namespace KvoPlatformApi
