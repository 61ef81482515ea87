#pragma once

#include "accounts/booking/bookingplugin.h"

#include <map>
#include <memory>

namespace KVO {

// The process-wide register of booking plug-ins by type, and the operations
// that go to all of them (in type order).
class BookingFactory
{
public:
    static BookingFactory* instance();

    // Takes the plug-in over; one of the same type held so far is deleted.
    void addPlugin(int type, BookingPlugin* plugin);
    // Null when the factory holds none of that type.
    BookingPlugin* getPlugin(int type) const;
    // Deletes every plug-in.
    void clear();
    int countPlugins() const { return int(m_plugins.size()); }

    // The bookings of every plug-in (all, or those of the chosen accounts).
    QList<Booking> getBookings(bool all);
    // The bookings [from, from + count) of getBookings(all), each plug-in
    // read by its getBookingRange: a reader takes many bookings in slices.
    QList<Booking> getBookingRange(bool all, int from, int count);
    // Gives the usage of the bookings to every plug-in; each stores what it
    // holds. count: the bookings changed in all; true when one plug-in stored.
    bool updateBookings(const QList<Booking>& bookings, qint32& count);
    // The accounts chosen in the case, of every plug-in.
    BookingAccounts getActiveAccounts();
    // Above 0: banking is set up for the case.
    int countActiveAccounts();
    int countBookings();

private:
    BookingFactory();

    std::map<int, std::unique_ptr<BookingPlugin>> m_plugins;
};

} // namespace KVO
