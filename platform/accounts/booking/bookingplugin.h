#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"
#include "accounts/booking/bookingtaxcategory.h"

#include <QList>
#include <QString>
#include <QVector>

namespace KVO {

// A source of bookings that the booking factory holds, one per plug-in type
// (type 0: the banking plug-in). The factory owns its plug-ins. Every
// operation answers neutrally (false, 0, empty) unless a plug-in gives it a
// store; the virtual operations keep this order.
class BookingPlugin
{
public:
    explicit BookingPlugin(int type) : m_type(type) {}
    virtual ~BookingPlugin() = default;

    int pluginType() const { return m_type; }

    // Stores delivered bookings of the source; the counts as BookingStore::setBookings.
    virtual bool setBookings(const QList<Booking>& bookings, const QString& source, qint32& added,
                             qint32& addedOrChanged, qint32& unchanged);
    // Stores the usage of the listed bookings; count: how many changed.
    virtual bool updateBookings(const QList<Booking>& bookings, qint32& count);
    // all: every booking; otherwise those of the chosen accounts.
    virtual QList<Booking> getBookings(bool all);
    // The bookings [from, from + count) of getBookings(all); total: how many
    // getBookings(all) has. A plug-in with a store answers from its kept
    // order (BookingStore::getBookingRange); this one cuts getBookings.
    virtual QList<Booking> getBookingRange(bool all, int from, int count, int& total);
    virtual QList<Booking> getBookingsForDialog(const QString& datapath, bool all);
    virtual bool assignBookings(const QList<Booking>& bookings, const QString& datapath, const QString& field);
    virtual bool reassignBookingsForDialog(const QString& oldPath, const QString& newPath);
    virtual qint32 countBookings();
    virtual qint32 countAccounts();
    virtual qint32 countUnassignedBookings();
    virtual bool hasChangedBookings();
    virtual BookingAccounts getVisibleBookingAccounts();
    // The tax categories of the bookings and the input forms that fit one;
    // this one answers from the built-in category table.
    virtual QVector<BookingTaxCategory> getCategories();
    virtual QVector<BookingPathFragments> getDatapathFragmentListForTaxCategory(const QString& categoryId);

private:
    int m_type;
};

} // namespace KVO
