#include "mainapp/filter/themefiltertexts.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace {

QString readResource(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        vn_logError(QStringLiteral("Themenfilter: %1 fehlt").arg(name));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QHash<int, QString> readTooltips()
{
    QHash<int, QString> tooltips;
    const QStringList lines = readResource(QStringLiteral(":/themefilter/tooltips.tsv")).split(QChar('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QChar('#')))
            continue;
        bool ok = false;
        const int flag = line.section(QChar('\t'), 0, 0).toInt(&ok);
        if (ok)
            tooltips.insert(flag, line.section(QChar('\t'), 1));
    }
    return tooltips;
}

} // namespace

namespace ThemeFilterTexts {

QString tooltip(int flag)
{
    static const QHash<int, QString> tooltips = readTooltips();
    return tooltips.value(flag);
}

QString styleSheet(bool secondProductLine)
{
    return readResource(secondProductLine ? QStringLiteral(":/themefilter/themefilter_nuv.css")
                                          : QStringLiteral(":/themefilter/themefilter_fenu.css"));
}

} // namespace ThemeFilterTexts
