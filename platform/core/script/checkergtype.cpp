#include "core/script/checkergtype.h"

#include "core/text/datehelper.h"

#include <QRegularExpression>

bool CheckErgType::isNumber(const QString& text, double* value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    if (value)
        *value = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

int CheckErgType::get(const QString& text)
{
    if (text.isEmpty())
        return erg_unbekannt;
    if (isNumber(text))
        return erg_zahl;
    if (DateHelper::fromString(text).isValid())
        return erg_datum;
    return erg_text;
}

int CheckErgType::get(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return erg_zahl;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return erg_datum;
    case QMetaType::QString:
        return get(value.toString());
    default:
        return value.isValid() && value.canConvert<QString>() ? get(value.toString()) : erg_unbekannt;
    }
}
