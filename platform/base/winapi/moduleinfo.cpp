#include "base/winapi/moduleinfo.h"

#include "base/log/vnlog.h"
#include "base/winapi/moduleregistry.h"

#include <QCoreApplication>
#include <QStringList>

void vn_writeModuleInfo(const QString& text)
{
    const QString version = QCoreApplication::applicationVersion();
    QStringList lines;
    lines << QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), version)
          << QStringLiteral("Qt %1 (gebaut mit %2)").arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR));
    for (const QString& module : KvoPlatformApi::WinApi::SI::loadedModules())
        lines << QStringLiteral("%1 %2").arg(module, version);
    vn_logSection(text.isEmpty() ? QStringLiteral("Modulinformationen") : text, lines.join(QLatin1Char('\n')));
}
