#include "gui/style/styleresource.h"

#include "base/log/vnlog.h"
#include "kvoservices/parser/parser.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString expanded(const QString& sheet)
{
    return sheet.isEmpty() ? sheet
                           : KvoServices::Parser::instance()->replaceMacro(sheet, KvoServices::ParserConfig());
}

} // namespace

QString kvo_readStyleResource(const QString& location)
{
    static const QRegularExpression name(QStringLiteral("^kvo://([A-Za-z0-9_]+)/TXT/([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch match = name.match(location);
    const QString sheet = match.hasMatch()
                              ? readWhole(QStringLiteral(":/style/%1/%2.css").arg(match.captured(1), match.captured(2)))
                              : QString();
    if (sheet.isEmpty())
        vn_logWarning(QStringLiteral("Stylesheet %1 fehlt in den Ressourcen").arg(location));
    return sheet;
}

QString kvo_styleSheet(const QString& location)
{
    return expanded(kvo_readStyleResource(location));
}

QString kvo_styleSheetFile(const QString& path)
{
    return expanded(readWhole(path));
}
