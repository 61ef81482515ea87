#pragma once

#include <QByteArray>

namespace KVO {

class Booking;

// A booking's JSON written straight into bytes, without a QJsonObject of it:
// byte for byte what QJsonDocument(booking.toJsonObject()).toJson(Compact)
// gives, so that stored case files and the service's answers read the same.
// The keys come in the order a QJsonObject keeps them (sorted). A booking
// holding what this writer does not write itself (a lone surrogate, a date
// before the year 1000, a large info type) goes through Qt's writer.
class BookingJsonWriter
{
public:
    // Appends the booking's compact JSON object to out.
    static void append(const Booking& booking, QByteArray& out);

    // The booking's object alone, in room of its own size (one allocation);
    // written in the writer's room first, which the next booking reuses.
    QByteArray object(const Booking& booking);

private:
    QByteArray m_room;
};

} // namespace KVO
