#pragma once

#include "accounts/booking/bookingplugin.h"
#include "accounts/booking/bookingtaxcategory.h"

#include <QVector>

class Sks0001_;

namespace KVO {

// The booking plug-in of the bank bookings (plug-in type 0). It keeps no
// bookings: every operation goes to the bookings record of the active case,
// looked up afresh, and answers neutrally (0, empty, false) without one.
class TolmBankingPlugin : public BookingPlugin
{
public:
    // The source of the bank bookings.
    static QString source() { return QStringLiteral("KONTOLUPE"); }

    TolmBankingPlugin() : BookingPlugin(0) {}

    // The booking factory's plug-in of type 0; null when it holds none.
    static TolmBankingPlugin* fromFactory();

    bool setBookings(const QList<Booking>& bookings, const QString& source, qint32& added, qint32& addedOrChanged,
                     qint32& unchanged) override;
    bool updateBookings(const QList<Booking>& bookings, qint32& count) override;
    QList<Booking> getBookings(bool all) override;
    QList<Booking> getBookingRange(bool all, int from, int count, int& total) override;
    QList<Booking> getBookingsForDialog(const QString& datapath, bool all) override;
    bool assignBookings(const QList<Booking>& bookings, const QString& datapath, const QString& field) override;
    bool reassignBookingsForDialog(const QString& oldPath, const QString& newPath) override;
    qint32 countBookings() override;
    qint32 countAccounts() override;
    qint32 countUnassignedBookings() override;
    bool hasChangedBookings() override { return m_changed; }
    // Only editions "HQ_*" other than "*XKT*" read the choice; elsewhere
    // banking counts as not set up.
    BookingAccounts getVisibleBookingAccounts() override;

    qint32 countBookingsForActiveAccounts();
    QVector<BookingTaxCategory> getCategories() override;
    QVector<BookingPathFragments> getDatapathFragmentListForTaxCategory(const QString& categoryId) override;
    bool setVisibleBookingAccounts(const BookingAccounts& accounts);

private:
    // The record of the active case; create: make it when missing.
    static Sks0001_* bookingsRecord(bool create);

    // The stored bookings or choice changed since the bookings were last read.
    bool m_changed = true;
};

} // namespace KVO
