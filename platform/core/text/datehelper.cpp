#include "core/text/datehelper.h"

QString DateHelper::getString(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return QString();
    return date.toString(format.isEmpty() ? defaultFormat() : format);
}

QDate DateHelper::fromString(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
}
