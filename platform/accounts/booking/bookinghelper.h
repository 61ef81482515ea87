#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"

#include <QList>
#include <QString>
#include <QVector>

namespace KVO {

class BookingHelper
{
public:
    // Reads the banking service's answer to a booking request (layout in
    // banking/bookingjson.h) into accounts and bookings. All or nothing:
    // on a malformed answer both stay empty and the result is false.
    static bool retriveGetBookingsResult(const QString& answer, BookingAccounts& accounts, QList<Booking>& bookings);
    // The accounts whose account number or IBAN is the text (blanks and
    // letter case aside).
    static QVector<BookingAccount> getBookingAccountByKonto(const BookingAccounts& accounts, const QString& text);
};

} // namespace KVO
