#include "imports/booking/hbsqifbuchung.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <utility>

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
void addUtf8(QCryptographicHash& hash, QStringView text)
{
    constexpr int kSlice = 64 * 1024;
    for (int pos = 0; pos < text.size();) {
        int size = qMin(kSlice, int(text.size()) - pos);
        if (pos + size < text.size() && text.at(pos + size - 1).isHighSurrogate())
            ++size;
        hash.addData(text.mid(pos, size).toUtf8());
        pos += size;
    }
}

// A number's decimal digits in a buffer of the caller, without QString's
// locale-aware number formatting: identities are made for every booking of
// a list at each takeover.
QStringView decimal(qint64 value, QChar (&buffer)[24], int width = 1)
{
    const bool negative = value < 0;
    quint64 rest = negative ? 0 - quint64(value) : quint64(value);
    int at = 24;
    do {
        buffer[--at] = QLatin1Char(char('0' + rest % 10));
        rest /= 10;
    } while (rest > 0 || 24 - at < width);
    if (negative)
        buffer[--at] = QLatin1Char('-');
    return QStringView(buffer + at, 24 - at);
}

} // namespace

template <typename Part>
void HbsQifBuchung::forEachIdentityPart(Part&& part) const
{
    QChar buffer[24];
    part(QStringView(m_account));
    if (m_reference.isEmpty()) {
        // The date as Qt::ISODate writes it: empty when invalid or beyond
        // four digits of year.
        if (!m_date.isValid() || m_date.year() < 0 || m_date.year() > 9999) {
            part(QStringView());
        } else {
            QChar date[10];
            const auto put = [&](int at, int value, int width) {
                std::copy_n(decimal(value, buffer, width).data(), width, date + at);
            };
            put(0, m_date.year(), 4);
            date[4] = date[7] = QLatin1Char('-');
            put(5, m_date.month(), 2);
            put(8, m_date.day(), 2);
            part(QStringView(date, 10));
        }
        part(decimal(m_amount.cents(), buffer));
        part(QStringView(m_name));
        part(QStringView(m_memo));
        part(decimal(m_number, buffer));
    } else {
        part(QStringView(m_reference));
    }
    // The first keeps the identity it had before occurrences were counted.
    if (m_occurrence > 1)
        part(decimal(m_occurrence, buffer));
}

QString HbsQifBuchung::identity() const
{
    QString text;
    text.reserve(48 + m_account.size() + m_name.size() + m_memo.size() + m_reference.size());
    bool first = true;
    forEachIdentityPart([&](QStringView part) {
        if (!std::exchange(first, false))
            text += QChar(0x1f);
        text.append(part.data(), part.size());
    });
    return text;
}

QString HbsQifBuchung::key() const
{
    return QString::fromLatin1(digest().toHex());
}

QByteArray HbsQifBuchung::digest() const
{
    // The hash of identity() in UTF-8, taken part by part.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    bool first = true;
    forEachIdentityPart([&](QStringView part) {
        if (!std::exchange(first, false))
            hash.addData("\x1f", 1);
        addUtf8(hash, part);
    });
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
