/*
 * Gives the answers of a plug-in that has no store of its own. getBookingRange() and
 * countAccounts() build on other virtual methods, so overriding getBookings() or
 * getVisibleBookingAccounts() already changes their results too.
 */
#include "accounts/booking/bookingplugin.h"

namespace KVO {

bool BookingPlugin::setBookings(const QList<Booking>&, const QString&, qint32& added, qint32& addedOrChanged,
                                qint32& unchanged)
{
    // The counts are set despite the failure, so a caller can read them without looking at the
    // result first.
    added = addedOrChanged = unchanged = 0;
    return false;
}

bool BookingPlugin::updateBookings(const QList<Booking>&, qint32& count)
{
    count = 0;
    return false;
}

QList<Booking> BookingPlugin::getBookings(bool) { return {}; }

QList<Booking> BookingPlugin::getBookingRange(bool all, int from, int count, int& total)
{
    const QList<Booking> bookings = getBookings(all);
    // Taken before the cut: with 25 bookings, from 20 and count 10 give 5 bookings and a total of
    // 25.
    total = bookings.size();
    return bookings.mid(from, count);
}

QList<Booking> BookingPlugin::getBookingsForDialog(const QString&, bool) { return {}; }
bool BookingPlugin::assignBookings(const QList<Booking>&, const QString&, const QString&) { return false; }
bool BookingPlugin::reassignBookingsForDialog(const QString&, const QString&) { return false; }
qint32 BookingPlugin::countBookings() { return 0; }
qint32 BookingPlugin::countAccounts() { return getVisibleBookingAccounts().countAccounts(); }
qint32 BookingPlugin::countUnassignedBookings() { return 0; }
bool BookingPlugin::hasChangedBookings() { return false; }
BookingAccounts BookingPlugin::getVisibleBookingAccounts() { return BookingAccounts(); }

QVector<BookingTaxCategory> BookingPlugin::getCategories()
{
    return BookingTaxCategory::builtInTree();
}

QVector<BookingPathFragments> BookingPlugin::getDatapathFragmentListForTaxCategory(const QString& categoryId)
{
    return BookingTaxCategory::pathFragments(categoryId);
}

} // namespace KVO
