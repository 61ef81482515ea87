#include "imports/booking/hbsqifbuchung.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>

#include <cstring>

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
    QStringList parts = m_reference.isEmpty()
                            ? QStringList{m_account, m_date.toString(Qt::ISODate), QString::number(m_amount.cents()),
                                          m_name, m_memo, QString::number(m_number)}
                            : QStringList{m_account, m_reference};
    // The first keeps the identity it had before occurrences were counted.
    if (m_occurrence > 1)
        parts << QString::number(m_occurrence);
    return parts.join(QChar(0x1f));
}

QString HbsQifBuchung::key() const
{
    return QString::fromLatin1(digest().toHex());
}

QByteArray HbsQifBuchung::digest() const
{
    return QCryptographicHash::hash(identity().toUtf8(), QCryptographicHash::Sha1);
}

void numberEqualBookings(HbsQifBuchungListe& bookings)
{
    // Eight bytes of the digest tell equal bookings apart: two others that
    // shared them would only be numbered on, and stay two bookings.
    QHash<quint64, int> seen;
    for (HbsQifBuchung& booking : bookings) {
        booking.setOccurrence(1);
        quint64 key = 0;
        std::memcpy(&key, booking.digest().constData(), sizeof(key));
        booking.setOccurrence(++seen[key]);
    }
}
