#include "mainapp/fenutest/harnesstools.h"

#include "base/log/vnlog.h"
#include "base/window/osversioninfo.h"
#include "core/options/vnoptionsglobal.h"

#include <QDir>
#include <QIODevice>
#include <QTextStream>

#include <cstdlib>

namespace {

const QString kSettingsSection = QStringLiteral("Entwickler");

QString harnessSetting(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, kSettingsSection).toQString();
}

} // namespace

QString mapDevPath(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    using KvoPlatformApi::OSVersionInfo;
    if (!OSVersionInfo::isPlatform(OSVersionInfo::CustomFrameDesktop))
        return path;
    QString second = native;
    for (const auto& share : {qMakePair(QStringLiteral("WebShare"), QStringLiteral("WebShareLokal")),
                              qMakePair(QStringLiteral("DevShare"), QStringLiteral("DevShareLokal"))}) {
        const QString prefix = harnessSetting(share.first);
        if (!prefix.isEmpty())
            second.replace(prefix, harnessSetting(share.second));
    }
    second.replace(QLatin1Char('\\'), QLatin1Char('/'));
    second.replace(QLatin1Char('/'), QLatin1String("&#47;"));
    return native + QStringLiteral("<br>") + second;
}

void writeStringList(QIODevice& device, const QStringList& lines)
{
    if (!device.isWritable())
        return;
    QTextStream stream(&device);
    for (const QString& line : lines)
        stream << line << '\n';
}

void provokeCrash()
{
    std::abort();
}

void logTry(const QString& step)
{
    vn_logInfo(QStringLiteral("try %1").arg(step));
}
