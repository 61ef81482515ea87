/*
 * Turns the banking service's JSON answer into accounts and bookings, and finds accounts by a
 * number or IBAN as a person may type it. An answer is taken whole or not at all, with the reason
 * for a refusal going to the log.
 */
#include "accounts/booking/bookinghelper.h"

#include "banking/bookingjson.h"
#include "base/log/vnlog.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace KVO {

namespace {

// Makes spelling variants comparable: "de12 3456" becomes "DE123456". Only the plain space is
// removed, not hyphens or tabs.
QString compact(const QString& text)
{
    QString result = text.toUpper();
    result.remove(QLatin1Char(' '));
    return result;
}

} // namespace

bool BookingHelper::retriveGetBookingsResult(const QString& answer, BookingAccounts& accounts, QList<Booking>& bookings)
{
    // Cleared first, so both results are empty after each failure, not left from an earlier
    // answer.
    accounts.clear();
    bookings.clear();
    QJsonParseError parseError;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(answer.toUtf8(), BookingJson::kMaxJsonBytes, &parseError);
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(BookingJson::format());
    // A text that did not parse gives an empty root, so the lookups above simply find nothing and
    // this check refuses it. A format number above kAnswerFormat is refused, a lower one accepted.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !format.isDouble()
        || format.toInt() > BookingJson::kAnswerFormat || !root.value(BookingJson::accounts()).isArray()
        || !root.value(BookingJson::bookings()).isArray()) {
        vn_logWarning(QStringLiteral("Antwort des Bankdienstes unlesbar"));
        return false;
    }
    BookingAccounts readAccounts;
    QString error;
    if (!readAccounts.fromJsonArray(root.value(BookingJson::accounts()).toArray(), error, QString())) {
        vn_logWarning(QStringLiteral("Antwort des Bankdienstes: %1").arg(error));
        return false;
    }
    QList<Booking> readBookings;
    for (const QJsonValue& value : root.value(BookingJson::bookings()).toArray()) {
        Booking booking;
        if (!value.isObject() || !Booking::fromJsonObject(value.toObject(), booking, &error)) {
            vn_logWarning(QStringLiteral("Antwort des Bankdienstes: %1").arg(error));
            return false;
        }
        readBookings.append(booking);
    }
    // Assigned only after the last booking was read, so accounts never arrive without their
    // bookings.
    accounts = readAccounts;
    bookings = readBookings;
    return true;
}

QVector<BookingAccount> BookingHelper::getBookingAccountByKonto(const BookingAccounts& accounts, const QString& text)
{
    QVector<BookingAccount> found;
    const QString wanted = compact(text);
    // Without this, a blank search text would match each account that lacks a number or an IBAN.
    if (wanted.isEmpty())
        return found;
    for (const BookingAccount& account : accounts.getAllAccounts(false)) {
        // Number and IBAN share one condition, so an account matching both is added once. The
        // search goes on after a hit, as several sources can hold the same number.
        if (compact(account.getKonto()) == wanted || compact(account.getIBAN()) == wanted)
            found.append(account);
    }
    return found;
}

} // namespace KVO
