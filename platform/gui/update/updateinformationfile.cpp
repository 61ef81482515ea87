#include "gui/update/updateinformationfile.h"

#include "core/global/globalinst.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace UpdateInformationFile {

namespace {
constexpr qint64 maxBytes = 4 * 1024;
} // namespace

QString folder()
{
    return GetGlobal()->GethomeDir() + QStringLiteral("Updates");
}

bool read(vnUpdateInfo& entry, QString* problem)
{
    entry.checked = false;
    QFile file(QDir(folder()).filePath(entry.infoFile));
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("Die Update-Information „%1“ fehlt.").arg(entry.infoFile);
        return false;
    }
    const QByteArray content = file.read(maxBytes + 1);
    QMap<QString, QString> values;
    bool wellFormed = content.size() <= maxBytes;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            wellFormed = false;
            break;
        }
        values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    bool number = false;
    const int build = values.value(QStringLiteral("Build")).toInt(&number);
    const QDate date = QDate::fromString(values.value(QStringLiteral("Datum")), QStringLiteral("yyyy-MM-dd"));
    const QString version = values.value(QStringLiteral("Version"));
    if (!wellFormed || !number || build <= 0 || !date.isValid() || version.isEmpty()) {
        *problem = QStringLiteral("Die Update-Information „%1“ ist nicht lesbar.").arg(entry.infoFile);
        return false;
    }
    entry.checked = true;
    entry.installedVersion = version;
    entry.installedBuild = build;
    entry.installedDate = date;
    entry.newerInstalled = entry.running > 0 && build > entry.running;
    return true;
}

} // namespace UpdateInformationFile
