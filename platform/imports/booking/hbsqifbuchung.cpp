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

namespace {

// Adds the text's UTF-8 to the hash a slice at a time: a payee of megabytes
// is not copied whole once more. A slice never ends between the two halves
// of a surrogate pair.
void addUtf8(QCryptographicHash& hash, const QString& text)
{
    constexpr int kSlice = 64 * 1024;
    for (int pos = 0; pos < text.size();) {
        int size = qMin(kSlice, int(text.size()) - pos);
        if (pos + size < text.size() && text.at(pos + size - 1).isHighSurrogate())
            ++size;
        hash.addData(QStringView(text).mid(pos, size).toUtf8());
        pos += size;
    }
}

// The date as Qt::ISODate writes it ("2017-03-01"; empty when invalid or
// beyond four digits of year), without its printf: identities are made for
// every booking of a list at each takeover.
QString isoDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return QString();
    QString text(10, QLatin1Char('-'));
    const auto digits = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = QLatin1Char(char('0' + value % 10));
    };
    digits(0, date.year(), 4);
    digits(5, date.month(), 2);
    digits(8, date.day(), 2);
    return text;
}

} // namespace

QStringList HbsQifBuchung::identityParts() const
{
    QStringList parts = m_reference.isEmpty()
                            ? QStringList{m_account, isoDate(m_date), QString::number(m_amount.cents()),
                                          m_name, m_memo, QString::number(m_number)}
                            : QStringList{m_account, m_reference};
    // The first keeps the identity it had before occurrences were counted.
    if (m_occurrence > 1)
        parts << QString::number(m_occurrence);
    return parts;
}

QString HbsQifBuchung::identity() const
{
    return identityParts().join(QChar(0x1f));
}

QString HbsQifBuchung::key() const
{
    return QString::fromLatin1(digest().toHex());
}

QByteArray HbsQifBuchung::digest() const
{
    // The hash of identity() in UTF-8, taken part by part.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QStringList parts = identityParts();
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            hash.addData("\x1f", 1);
        addUtf8(hash, parts.at(i));
    }
    return hash.result();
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
