#include "elster/api/steuerbescheidrecord.h"

#include "core/text/datehelper.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ElsterAPI {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace

SteuerbescheidRecord::SteuerbescheidRecord(const QString& id, char type, const QVariant& value)
    : m_id(id), m_type(type), m_value(value)
{
}

bool SteuerbescheidRecord::isTypeLetter(QChar type)
{
    return QStringLiteral("BGDZT").contains(type);
}

SteuerbescheidRecord SteuerbescheidRecord::fromText(const QString& id, char type, const QString& text)
{
    QVariant value;
    switch (type) {
    case 'B': {
        // Plain decimals with a point or a comma, at most two places.
        static const QRegularExpression amount(QStringLiteral("^-?\\d{1,15}([.,]\\d{1,2})?$"));
        if (!amount.match(text).hasMatch())
            return SteuerbescheidRecord();
        value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        break;
    }
    case 'G': {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok || text.trimmed() != text)
            return SteuerbescheidRecord();
        value = number;
        break;
    }
    case 'D': {
        const QDate date = DateHelper::dateFromForm(text, kDateFormat);
        if (!date.isValid())
            return SteuerbescheidRecord();
        value = date;
        break;
    }
    case 'Z': {
        const QDateTime time = QDateTime::fromString(text, kTimeFormat);
        if (!time.isValid())
            return SteuerbescheidRecord();
        value = time;
        break;
    }
    case 'T':
        value = text;
        break;
    default:
        return SteuerbescheidRecord();
    }
    return SteuerbescheidRecord(id, type, value);
}

QString SteuerbescheidRecord::toString() const
{
    switch (m_type) {
    case 'B': return QString::number(m_value.toDouble(), 'f', 2);
    case 'G': return QString::number(m_value.toLongLong());
    case 'D': return m_value.toDate().toString(kDateFormat);
    case 'Z': return m_value.toDateTime().toString(kTimeFormat);
    default: return m_value.toString();
    }
}

QString SteuerbescheidRecord::toDecoratedString() const
{
    switch (m_type) {
    case 'B': return german().toString(m_value.toDouble(), 'f', 2) + QStringLiteral(" €");
    case 'G': return german().toString(m_value.toLongLong());
    default: return toString();
    }
}

} // namespace ElsterAPI
