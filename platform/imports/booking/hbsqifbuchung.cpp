#include "imports/booking/hbsqifbuchung.h"

#include <QCryptographicHash>
#include <QStringList>

void HbsQifBuchung::setData(const QString& name, const QDate& date, const EuroType& amount, const QString& memo,
                            const QString& category, const QString& account, const QString& reference, int number)
{
    m_name = name;
    m_date = date;
    m_amount = amount;
    m_memo = memo;
    m_category = category;
    m_account = account;
    m_reference = reference;
    m_number = number;
}

QString HbsQifBuchung::identity() const
{
    if (!m_reference.isEmpty())
        return QStringList{m_account, m_reference}.join(QChar(0x1f));
    return QStringList{m_account, m_date.toString(Qt::ISODate), QString::number(m_amount.cents()), m_name, m_memo,
                       QString::number(m_number)}
        .join(QChar(0x1f));
}

QString HbsQifBuchung::key() const
{
    return QString::fromLatin1(QCryptographicHash::hash(identity().toUtf8(), QCryptographicHash::Sha1).toHex());
}
