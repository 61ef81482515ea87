#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"

#include <QList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

namespace KVO {

// What one merge of delivered bookings did.
struct BookingMergeCounts
{
    qint32 added = 0;           // bookings the store did not hold
    qint32 addedOrChanged = 0;  // added ones plus held ones whose service data changed
    qint32 unchanged = 0;       // held ones delivered again unchanged

    bool operator==(const BookingMergeCounts& o) const
    {
        return added == o.added && addedOrChanged == o.addedOrChanged && unchanged == o.unchanged;
    }
};

// Merges delivered bookings into held ones, by source and id:
// - a booking not held is appended;
// - a held one whose service data differs takes the delivered data and
//   keeps the case's usage (assigned, data path, field);
// - held ones that were not delivered stay;
// - a delivered booking without a source takes defaultSource; one without
//   an id is left out (logged); of one delivered twice the last counts.
BookingMergeCounts mergeBookings(QList<Booking>& held, const QList<Booking>& delivered, const QString& defaultSource);

// The bank bookings of one case and the account choice: the data of the
// case's bookings record, without the record. Every change sets the
// modified mark, which the record turns into the case's changed state.
class BookingStore
{
public:
    // Result codes of the operations that read JSON.
    enum Result { Ok = 0, MalformedText = 1, MissingSource = 2 };

    // Merges the bookings of the JSON text (mergeBookings) and tells the counts.
    int setBookings(const QString& json, const QString& source, qint32& added, qint32& addedOrChanged, qint32& unchanged);
    // The same for bookings made in the program, without a JSON text; source
    // must not be empty.
    BookingMergeCounts addBookings(QList<Booking> delivered, const QString& source);
    // Takes the usage (assigned, data path, field) of each listed booking
    // that the store holds; count: how many held bookings changed.
    int updateBookings(const QString& json, qint32& count);
    // The account choice as a JSON account list; with add, the accounts join
    // the choice held so far, else they replace it.
    int setVisibleBookingAccountIds(const QString& json, bool add);
    QString getVisibleBookingAccountIds() const { return m_visibleAccounts.toJSON(); }
    const BookingAccounts& visibleAccounts() const { return m_visibleAccounts; }

    // all: every booking; otherwise those of the chosen accounts. Newest first.
    QList<Booking> getBookings(bool all) const;
    // The bookings [from, from + count) of getBookings(all), for a reader
    // that takes many in slices; total: how many getBookings(all) has. Each
    // read touches only the bookings it gives: the store keeps both orders,
    // worked out when the bookings or the choice change (so a change between
    // two reads may shift the ranges).
    QList<Booking> getBookingRange(bool all, int from, int count, int& total) const;
    // The bookings used by the input form with that data path, as getBookings.
    QList<Booking> getBookingsForDialog(const QString& datapath, bool all) const;
    // Marks the held bookings among the listed ones as used by the form and
    // field, with the listed one's category (where it names one); true when
    // one of them changed.
    bool assignBookings(const QList<Booking>& bookings, const QString& datapath, const QString& field);
    // Puts each held booking's use (assigned, data path, field, category)
    // from the one it has in `from` to the one in `to` (bookings by source
    // and id): the undo and redo of a takeover. A booking whose use is no
    // longer the one in `from` stays as it is. True when one changed.
    bool changeUsage(const QList<Booking>& from, const QList<Booking>& to);
    // Moves every booking used by oldPath to newPath; an empty newPath makes
    // them unused. True when one changed.
    bool reassignBookingsForDialog(const QString& oldPath, const QString& newPath);

    qint32 countBookings() const { return qint32(m_bookings.size()); }
    // The bookings of the chosen accounts of that source.
    qint32 countBookingsForActiveAccounts(const QString& source) const;
    // Of those, the ones not used in the case and not for information only.
    qint32 countUnassignedBookings(const QString& source) const;

    // What the record saves and loads.
    const QList<Booking>& bookings() const { return m_bookings; }
    // Takes the bookings; handed over with std::move, they are not copied.
    void restore(QList<Booking> bookings, const BookingAccounts& visibleAccounts);
    // The same for bookings that share their repeated texts from strings
    // already (Booking::shareStrings), as a case's read gives them: no
    // second pass over them.
    void restore(QList<Booking> bookings, const BookingAccounts& visibleAccounts, BookingStringPool strings);
    void clear();

    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

    // Information bookings are shown, never used in the case.
    static constexpr int kInfoBookingType = 2;

private:
    bool isChosen(const Booking& booking) const;
    // Sets a held booking's assigned mark and keeps the counts.
    void setAssigned(Booking& kept, bool assigned);
    void setVisibleAccounts(const BookingAccounts& accounts);
    // Rows of m_bookings that pass, newest first; equal times in held order.
    QVector<int> newestFirst(const std::function<bool(const Booking&)>& passes) const;
    QList<Booking> bookingsAt(const QVector<int>& rows, int from, int count) const;
    void renewOrder();

    // Shares the texts each held booking repeats from the pool.
    void shareStrings(QList<Booking>& bookings);

    QList<Booking> m_bookings;
    BookingStringPool m_strings;
    BookingAccounts m_visibleAccounts;
    QHash<QString, QSet<QString>> m_chosenKeys;  // ids of the chosen accounts by source
    bool m_modified = false;
    // The rows of getBookings(true) and getBookings(false), newest first.
    QVector<int> m_newestFirst;
    QVector<int> m_chosenNewestFirst;
    // By source, of the chosen accounts: the main window asks after every
    // change, and a walk over 100,000 bookings stalled the window.
    struct Counts
    {
        qint32 chosen = 0;
        qint32 unassigned = 0;
    };
    QHash<QString, Counts> m_counts;
};

} // namespace KVO
