#pragma once

#include "accounts/booking/booking.h"

#include <QByteArray>

namespace KVO {

// Reads a booking object (banking/bookingjson.h) from its UTF-8 bytes, as
// CheckedReader::readJson and Booking::fromJsonObject read it, without a JSON
// document between: a case holds one such row per booking, and 100,000 of
// them read through a document each cost a document's allocations each.
class BookingJsonReader
{
public:
    // The booking of utf8, or false with the reason, the one the general
    // reading gives. The common form (the known keys once each, texts,
    // arrays, whole numbers of up to nine digits, true, false, null) is
    // read straight from the bytes; anything else goes the general way.
    static bool read(const QByteArray& utf8, qint64 maxSize, Booking& booking, QString* error = nullptr);

    // The common form only: false (booking unchanged) for anything the
    // reader is not sure of, valid or not.
    static bool readCommonForm(const QByteArray& utf8, Booking& booking);
    // The same for a JSON array of booking objects: all of them, or false
    // (bookings unchanged).
    static bool readCommonList(const QByteArray& utf8, QList<Booking>& bookings);
};

} // namespace KVO
