#include "core/database/vndatasource.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

bool isIsoDate(const QString& text)
{
    return text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
}

} // namespace

bool vnField::isNull() const
{
    return !m_query || m_index < 0 || m_query->isNull(m_index);
}

QVariant vnField::value() const
{
    return isNull() ? QVariant() : m_query->value(m_index);
}

QString vnField::text(const QString& format) const
{
    if (isNull())
        return QString();
    const QString stored = m_query->value(m_index).toString();
    if (format.compare(QLatin1String("dd.mm.yyyy"), Qt::CaseInsensitive) != 0 || !isIsoDate(stored))
        return stored;
    QString date;
    date.reserve(10);
    date.append(stored.midRef(8, 2)).append(QLatin1Char('.')).append(stored.midRef(5, 2)).append(QLatin1Char('.'))
        .append(stored.leftRef(4));
    return date;
}

qint64 vnField::toInteger() const
{
    return isNull() ? 0 : m_query->value(m_index).toLongLong();
}

QDate vnField::toDate() const
{
    const QString stored = text();
    return isIsoDate(stored) ? QDate::fromString(stored.left(10), Qt::ISODate) : QDate();
}

int vnFields::indexOf(const QString& name) const
{
    const auto known = m_indexes.constFind(name);
    if (known != m_indexes.constEnd())
        return known.value();
    const int index = m_query->record().indexOf(name);
    m_indexes.insert(name, index);
    return index;
}

vnField vnFields::operator[](const QString& name) const
{
    return vnField(m_query, indexOf(name));
}

vnDataSource::vnDataSource(const QSqlDatabase& connection, const QString& sql)
    : m_query(connection), m_fields(&m_query)
{
    m_query.setForwardOnly(true);
    m_valid = m_query.exec(sql);
    if (!m_valid)
        vn_logError(QStringLiteral("Abfrage fehlgeschlagen: %1 (%2)").arg(m_query.lastError().text(), sql));
}

vnDataSource::vnDataSource(const QSqlDatabase& connection, const QString& sql, const QVariantList& values)
    : m_query(connection), m_fields(&m_query)
{
    m_query.setForwardOnly(true);
    m_valid = m_query.prepare(sql);
    for (const QVariant& value : values)
        m_query.addBindValue(value);
    m_valid = m_valid && m_query.exec();
    // The statement is logged, never the values.
    if (!m_valid)
        vn_logError(QStringLiteral("Abfrage fehlgeschlagen: %1 (%2)").arg(m_query.lastError().text(), sql));
}

QString vnDataSource::lastError() const
{
    return m_query.lastError().text();
}

bool vnDataSource::fetch()
{
    return m_valid && m_query.next();
}

QString vnDataSource::toSqlStr(const DatenTyp& value)
{
    switch (value.getTyp()) {
    case DatenTyp::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(Qt::ISODate)) : QStringLiteral("''");
    }
    case DatenTyp::Int:
    case DatenTyp::Unsigned:
    case DatenTyp::Bool:
        return QString::number(value.toInt());
    case DatenTyp::Amount:
    case DatenTyp::Double:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        break;
    }
    QString text = value.toQString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool ExecSQL(const QSqlDatabase& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection);
    bool done = query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    done = done && query.exec();
    if (!done)
        vn_logError(QStringLiteral("Anweisung fehlgeschlagen: %1 (%2)").arg(query.lastError().text(), sql));
    return done;
}
